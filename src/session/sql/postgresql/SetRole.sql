SELECT korva.set_role(CAST(:ROLE_PASSWORD AS text))
