select *
  from (select codigo_familia as "Código",
               descricao as "Descrição"
          from korva_pcp.familia
         where referencia_rastreabilidade in (1,2,3)
        union
        select 0, '<Todas>'
          from dual)
 order by 1
