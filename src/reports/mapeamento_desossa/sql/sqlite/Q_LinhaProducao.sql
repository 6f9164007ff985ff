select /*PRG#8429*/ *
  from (select l.id_linha_producao as ID_LINHA_PRODUCAO,
               l.codigo_empresa as CODIGO_EMPRESA,
               l.descricao as DESCRICAO,
               case when l.codigo_empresa = KORVA_PKG_KORVA_GET_EMPRESA() then 1 else 2 end as CAMPO_ORDEM
          from korva_pcp.linha_producao l,
               korva_fis.empresa e
         where l.codigo_empresa = e.codigo_empresa
           and l.Ativa=1
           and KORVA_PERMISSAO_EMPRESA( e.codigo_empresa) = 1
           and l.tipo_processo = 'M')
 order by CAMPO_ORDEM nulls last, DESCRICAO nulls last
