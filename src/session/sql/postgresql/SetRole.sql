SELECT korva.set_role('KORVA_USER', CAST(:ROLE_PASSWORD AS text))
