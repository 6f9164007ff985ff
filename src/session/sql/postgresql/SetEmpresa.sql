SELECT korva.pkg_korva_set_empresa(CAST(:empresa AS numeric))
