select data_emissao_relatorio as DATA_EMISSAO_RELATORIO
  from korva_pec.parametros
  where codigo_empresa = :codigo_empresa
