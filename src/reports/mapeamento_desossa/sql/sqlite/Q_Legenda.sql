SELECT SUM(T.QUANTIDADE_TRASEIRO) AS QUANTIDADE_TRASEIRO,
       SUM(T.QUANTIDADE_DIANTEIRO) AS QUANTIDADE_DIANTEIRO,
       SUM(T.QUANTIDADE_PA) AS QUANTIDADE_PA,
       SUM(T.PESO_TRASEIRO) AS PESO_TRASEIRO,
       SUM(T.PESO_DIANTEIRO) AS PESO_DIANTEIRO,
       SUM(T.PESO_PA) AS PESO_PA,
       T.PESO_CLASSIFICACAO AS PESO_CLASSIFICACAO,
       T.QUANTIDADE_CLASSIFICACAO AS QUANTIDADE_CLASSIFICACAO,
       T.CLASSIFICACAO_RASTREABILIDADE AS CLASSIFICACAO_RASTREABILIDADE,
       T.DESCRICAO_DESTINO AS DESCRICAO_DESTINO,
       T.RESULTADO_CLASSIFICACAO AS RESULTADO_CLASSIFICACAO
  FROM (SELECT CASE TMP.REFERENCIA_RASTREABILIDADE WHEN 1 THEN TMP.QUANTIDADE_REFERENCIA ELSE 0 END AS QUANTIDADE_TRASEIRO,
               CASE TMP.REFERENCIA_RASTREABILIDADE WHEN 3 THEN TMP.QUANTIDADE_REFERENCIA ELSE 0 END AS QUANTIDADE_DIANTEIRO,
               CASE TMP.REFERENCIA_RASTREABILIDADE WHEN 2 THEN TMP.QUANTIDADE_REFERENCIA ELSE 0 END AS QUANTIDADE_PA,
               CASE TMP.REFERENCIA_RASTREABILIDADE WHEN 1 THEN TMP.PESO_REFERENCIA ELSE 0 END AS PESO_TRASEIRO,
               CASE TMP.REFERENCIA_RASTREABILIDADE WHEN 3 THEN TMP.PESO_REFERENCIA ELSE 0 END AS PESO_DIANTEIRO,
               CASE TMP.REFERENCIA_RASTREABILIDADE WHEN 2 THEN TMP.PESO_REFERENCIA ELSE 0 END AS PESO_PA,
               TMP.QUANTIDADE_CLASSIFICACAO,
               TMP.PESO_CLASSIFICACAO,
               TMP.QUANTIDADE_REFERENCIA,
               TMP.PESO_REFERENCIA,
               TMP.CLASSIFICACAO_RASTREABILIDADE,
               TMP.DESCRICAO_DESTINO,
               TMP.RESULTADO_CLASSIFICACAO
          -- The counts and weights of each kind of quarter, and by window over those the
          -- totals of its classification: the same as the windows over every weighing the
          -- Oracle text has, which on a large plant sorted the weighings three times over.
          -- The weighings are grouped by their lot's market key (K) and the market joined to
          -- those few rows; the day number is not read, so the day is not joined.
          FROM (SELECT SUM(G.QUANTIDADE) OVER(PARTITION BY G.CLASSIFICACAO_RASTREABILIDADE,G.DESCRICAO,G.RESULTADO_CLASSIFICACAO) AS QUANTIDADE_CLASSIFICACAO,
                       SUM(G.PESO) OVER(PARTITION BY G.CLASSIFICACAO_RASTREABILIDADE,G.DESCRICAO,G.RESULTADO_CLASSIFICACAO) AS PESO_CLASSIFICACAO,
                       G.QUANTIDADE AS QUANTIDADE_REFERENCIA,
                       G.PESO AS PESO_REFERENCIA,
                       G.CLASSIFICACAO_RASTREABILIDADE,
                       COALESCE(G.CLASSIFICACAO_RASTREABILIDADE,'')||' - '||COALESCE(G.DESCRICAO,'') AS DESCRICAO_DESTINO,
                       G.REFERENCIA_RASTREABILIDADE,
                       G.RESULTADO_CLASSIFICACAO
                  FROM (SELECT DA.CLASSIFICACAO_RASTREABILIDADE,
                               DA.DESCRICAO,
                               K.REFERENCIA_RASTREABILIDADE,
                               K.RESULTADO_CLASSIFICACAO,
                               SUM(K.QUANTIDADE) AS QUANTIDADE,
                               SUM(K.PESO) AS PESO
                          FROM (SELECT L.ID_DESTINO_ABATE,
                                       F.REFERENCIA_RASTREABILIDADE,
                                       R.RESULTADO_CLASSIFICACAO,
                                       COUNT(R.SEQUENCIA_ABATE) AS QUANTIDADE,
                                       SUM(PD.PESO) AS PESO
                                  FROM KORVA_PEC.REGISTRO_ABATE R
                                       LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = R.ID_ENDERECO_ALMOXARIFADO
                                       LEFT JOIN KORVA_MAT.CAMARA CA ON EA.ID_CAMARA = CA.ID_CAMARA,
                                       KORVA_PCP.LINHA_PRODUCAO LP,
                                       KORVA_FIS.EMPRESA EMP,
                                       KORVA_PCP.LINHA_PRODUCAO LP2,
                                       KORVA_PCP.TABELA_PCP PCP,
                                       KORVA_PCP.ORDEM_PRODUCAO OP,
                                       KORVA_PCP.FAMILIA F,
                                       KORVA_PCP.QUARTEIO Q,
                                       KORVA_PEC.LOTE_ABATE L,
                                       KORVA_PEC.CARCACA_PESAGEM C,
                                       KORVA_PEC.PESAGEM_DESOSSA PD
                                 WHERE EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
                                   AND EMP.CODIGO_EMPRESA = R.CODIGO_EMPRESA
                                   AND PCP.ID_LINHA_PRODUCAO = LP2.ID_LINHA_PRODUCAO
                                   AND OP.ID_TABELA_PCP = PCP.ID_TABELA_PCP
                                   AND PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO
                                   AND PCP.ID_FAMILIA = F.ID_FAMILIA
                                   AND PD.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE
                                   AND PD.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA
                                   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                                   AND R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM
                                   AND R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE
                                   AND F.REFERENCIA_RASTREABILIDADE = CASE WHEN :REFERENCIA_RASTREABILIDADE = 0 THEN F.REFERENCIA_RASTREABILIDADE ELSE :REFERENCIA_RASTREABILIDADE END
                                   AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
                                   AND L.ID_DESTINO_ABATE = CASE WHEN :ID_DESTINO_ABATE = 0 THEN L.ID_DESTINO_ABATE ELSE :ID_DESTINO_ABATE END
                                   AND ( (:IMPRIME_CARCACA_SEQUESTRO = 1 ) OR (:IMPRIME_CARCACA_SEQUESTRO = 0 AND COALESCE(CA.TIPO_CAMARA,'X') <> 'S') )
                                   /*CRITERIO-00(I)*/ AND R.DATA_ABATE = :DATA_ABATE /*CRITERIO-00(F)*/
                                   /*CRITERIO-01(I)*/ AND PD.DATA_MOVIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL /*CRITERIO-01(F)*/
                                 GROUP BY L.ID_DESTINO_ABATE, F.REFERENCIA_RASTREABILIDADE, R.RESULTADO_CLASSIFICACAO
                               ) K
                               -- The market read once per group, by key from the slaughter lot's.
                               CROSS JOIN KORVA_PEC.DESTINO_ABATE DA
                         WHERE DA.ID_DESTINO_ABATE = K.ID_DESTINO_ABATE
                         GROUP BY DA.CLASSIFICACAO_RASTREABILIDADE, DA.DESCRICAO, K.REFERENCIA_RASTREABILIDADE, K.RESULTADO_CLASSIFICACAO
                       ) G
                UNION ALL
                SELECT SUM(G.QUANTIDADE) OVER(PARTITION BY G.CLASSIFICACAO_RASTREABILIDADE,G.DESCRICAO,G.RESULTADO_CLASSIFICACAO) AS QUANTIDADE_CLASSIFICACAO,
                       SUM(G.PESO) OVER(PARTITION BY G.CLASSIFICACAO_RASTREABILIDADE,G.DESCRICAO,G.RESULTADO_CLASSIFICACAO) AS PESO_CLASSIFICACAO,
                       G.QUANTIDADE AS QUANTIDADE_REFERENCIA,
                       G.PESO AS PESO_REFERENCIA,
                       G.CLASSIFICACAO_RASTREABILIDADE,
                       COALESCE(G.CLASSIFICACAO_RASTREABILIDADE,'')||' - '||COALESCE(G.DESCRICAO,'') AS DESCRICAO_DESTINO,
                       G.REFERENCIA_RASTREABILIDADE,
                       G.RESULTADO_CLASSIFICACAO
                  FROM (SELECT DA.CLASSIFICACAO_RASTREABILIDADE,
                               DA.DESCRICAO,
                               K.REFERENCIA_RASTREABILIDADE,
                               K.RESULTADO_CLASSIFICACAO,
                               SUM(K.QUANTIDADE) AS QUANTIDADE,
                               SUM(K.PESO) AS PESO
                          FROM (SELECT L.ID_DESTINO_ABATE,
                                       F.REFERENCIA_RASTREABILIDADE,
                                       R.RESULTADO_CLASSIFICACAO,
                                       COUNT(R.SEQUENCIA_ABATE) AS QUANTIDADE,
                                       SUM(PD.PESO) AS PESO
                                  FROM KORVA_PEC.REGISTRO_ABATE R
                                       LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = R.ID_ENDERECO_ALMOXARIFADO
                                       LEFT JOIN KORVA_MAT.CAMARA CA ON EA.ID_CAMARA = CA.ID_CAMARA,
                                       KORVA_PCP.LINHA_PRODUCAO LP,
                                       KORVA_FIS.EMPRESA EMP,
                                       KORVA_PCP.LINHA_PRODUCAO LP2,
                                       KORVA_PCP.TABELA_PCP PCP,
                                       KORVA_PCP.ORDEM_PRODUCAO OP,
                                       KORVA_PCP.FAMILIA F,
                                       KORVA_PEC.LOTE_ABATE L,
                                       KORVA_PEC.CARCACA_PESAGEM C,
                                       KORVA_PEC.PESAGEM_DESOSSA PD
                                 WHERE EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
                                   AND EMP.CODIGO_EMPRESA = R.CODIGO_EMPRESA
                                   AND PCP.ID_LINHA_PRODUCAO = LP2.ID_LINHA_PRODUCAO
                                   AND OP.ID_TABELA_PCP = PCP.ID_TABELA_PCP
                                   AND PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO
                                   AND PCP.ID_FAMILIA = F.ID_FAMILIA
                                   AND R.ID_LOTE_ABATE = L.ID_LOTE_ABATE
                                   AND R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM
                                   AND R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE
                                   AND F.REFERENCIA_RASTREABILIDADE = CASE WHEN :REFERENCIA_RASTREABILIDADE = 0 THEN F.REFERENCIA_RASTREABILIDADE ELSE :REFERENCIA_RASTREABILIDADE END
                                   AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
                                   AND L.ID_DESTINO_ABATE = CASE WHEN :ID_DESTINO_ABATE = 0 THEN L.ID_DESTINO_ABATE ELSE :ID_DESTINO_ABATE END
                                   /*CRITERIO-00(I)*/ AND R.DATA_ABATE = :DATA_ABATE /*CRITERIO-00(F)*/
                                   /*CRITERIO-01(I)*/ AND PD.DATA_MOVIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL /*CRITERIO-01(F)*/
                                   AND NOT EXISTS (SELECT 1 FROM KORVA_PCP.QUARTEIO Q WHERE PD.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE AND PD.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA)
                                   AND ( (:IMPRIME_CARCACA_SEQUESTRO = 1 ) OR (:IMPRIME_CARCACA_SEQUESTRO = 0 AND COALESCE(CA.TIPO_CAMARA,'X') <> 'S') )
                                 GROUP BY L.ID_DESTINO_ABATE, F.REFERENCIA_RASTREABILIDADE, R.RESULTADO_CLASSIFICACAO
                               ) K
                               -- The market read once per group, by key from the slaughter lot's.
                               CROSS JOIN KORVA_PEC.DESTINO_ABATE DA
                         WHERE DA.ID_DESTINO_ABATE = K.ID_DESTINO_ABATE
                         GROUP BY DA.CLASSIFICACAO_RASTREABILIDADE, DA.DESCRICAO, K.REFERENCIA_RASTREABILIDADE, K.RESULTADO_CLASSIFICACAO
                       ) G
               ) TMP
         GROUP BY TMP.QUANTIDADE_CLASSIFICACAO,
                  TMP.PESO_CLASSIFICACAO,
                  TMP.QUANTIDADE_REFERENCIA,
                  TMP.PESO_REFERENCIA,
                  TMP.CLASSIFICACAO_RASTREABILIDADE,
                  TMP.DESCRICAO_DESTINO,
                  TMP.REFERENCIA_RASTREABILIDADE,
                  TMP.RESULTADO_CLASSIFICACAO
       ) T
 GROUP BY T.DESCRICAO_DESTINO,
          T.CLASSIFICACAO_RASTREABILIDADE,
          T.PESO_CLASSIFICACAO,
          T.QUANTIDADE_CLASSIFICACAO,
          T.RESULTADO_CLASSIFICACAO
 ORDER BY T.DESCRICAO_DESTINO NULLS LAST, T.RESULTADO_CLASSIFICACAO NULLS LAST
