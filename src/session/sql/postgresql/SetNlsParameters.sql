SELECT korva.set_nls_parameters()
