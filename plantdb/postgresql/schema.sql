-- The plant database stand-in for PostgreSQL: the same tables, columns and keys as the SQLite
-- script, each in its plant schema. Declared types follow the plant's DDL: numeric(p,0) for
-- whole numbers, numeric(p,s) with s > 0 for weights, timestamp(0) for Oracle's DATE (a date
-- with a time of day, to the second), varchar(n) for texts and bytea for images.
--
-- Markers read by the tooling: "-- @schema NAME" names the schema of the tables after it;
-- "-- @indexes" starts the indexes, which the loader creates after the data. Tables come
-- after the tables they refer to.

CREATE SCHEMA korva;
CREATE SCHEMA korva_fis;
CREATE SCHEMA korva_mat;
CREATE SCHEMA korva_pcp;
CREATE SCHEMA korva_pec;

-- @schema KORVA_FIS
CREATE TABLE korva_fis.empresa (
    codigo_empresa numeric(4,0) NOT NULL PRIMARY KEY,
    razao_social varchar(60) NOT NULL,
    sif varchar(10),
    cidade varchar(40),
    uf varchar(2),
    logotipo bytea
);

-- @schema KORVA
CREATE TABLE korva.dual (
    dummy varchar(1)
);

-- Deployment settings: the role password's salt and hash, an optional pinned server clock.
CREATE TABLE korva.configuracao (
    chave varchar(40) NOT NULL PRIMARY KEY,
    valor varchar(200)
);

-- Companies each database user may access.
CREATE TABLE korva.usuario_empresa (
    usuario varchar(30) NOT NULL,
    codigo_empresa numeric(4,0) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    PRIMARY KEY (usuario, codigo_empresa)
);

-- @schema KORVA_MAT
CREATE TABLE korva_mat.camara (
    id_camara numeric(6,0) NOT NULL PRIMARY KEY,
    codigo_empresa numeric(4,0) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    numero_camara numeric(4,0) NOT NULL,
    descricao varchar(40) NOT NULL,
    tipo_camara varchar(1) NOT NULL
);

CREATE TABLE korva_mat.endereco_almoxarifado (
    id_endereco_almoxarifado numeric(6,0) NOT NULL PRIMARY KEY,
    codigo_empresa numeric(4,0) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    id_camara numeric(6,0) REFERENCES korva_mat.camara (id_camara),
    descricao varchar(40) NOT NULL
);

-- @schema KORVA_PEC
CREATE TABLE korva_pec.parametros (
    codigo_empresa numeric(4,0) NOT NULL PRIMARY KEY
        REFERENCES korva_fis.empresa (codigo_empresa),
    data_emissao_relatorio numeric(1,0)
);

CREATE TABLE korva_pec.destino_abate (
    id_destino_abate numeric(4,0) NOT NULL PRIMARY KEY,
    sigla varchar(10) NOT NULL,
    descricao varchar(60) NOT NULL,
    classificacao_rastreabilidade varchar(5),
    tipo_destino varchar(1) NOT NULL,
    mercado_interno numeric(1,0) NOT NULL
);

CREATE TABLE korva_pec.lote_abate (
    id_lote_abate numeric(8,0) NOT NULL PRIMARY KEY,
    codigo_empresa numeric(4,0) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    data_abate timestamp(0) NOT NULL,
    sequencia numeric(4,0) NOT NULL,
    id_destino_abate numeric(4,0) NOT NULL REFERENCES korva_pec.destino_abate (id_destino_abate),
    quantidade_animais numeric(4,0) NOT NULL
);

CREATE TABLE korva_pec.dia (
    id_dia numeric(8,0) NOT NULL PRIMARY KEY,
    codigo_empresa numeric(4,0) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    data_abate timestamp(0) NOT NULL,
    numero_dia numeric(5,0) NOT NULL
);

CREATE TABLE korva_pec.carcaca_pesagem (
    id_carcaca_pesagem numeric(8,0) NOT NULL PRIMARY KEY,
    data_pesagem timestamp(0) NOT NULL,
    peso_banda_a numeric(6,2) NOT NULL,
    peso_banda_b numeric(6,2) NOT NULL
);

-- Slaughter record of one carcass; NUMERO_BRINCO is the SISBOV ear tag.
CREATE TABLE korva_pec.registro_abate (
    id_registro_abate numeric(8,0) NOT NULL PRIMARY KEY,
    codigo_empresa numeric(4,0) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    data_abate timestamp(0) NOT NULL,
    sequencia_abate numeric(5,0) NOT NULL,
    id_lote_abate numeric(8,0) NOT NULL REFERENCES korva_pec.lote_abate (id_lote_abate),
    id_carcaca_pesagem numeric(8,0) REFERENCES korva_pec.carcaca_pesagem (id_carcaca_pesagem),
    id_dia numeric(8,0) REFERENCES korva_pec.dia (id_dia),
    numero_brinco numeric(15,0),
    id_endereco_almoxarifado numeric(6,0)
        REFERENCES korva_mat.endereco_almoxarifado (id_endereco_almoxarifado),
    resultado_classificacao varchar(10)
);

-- @schema KORVA_PCP
CREATE TABLE korva_pcp.linha_producao (
    id_linha_producao numeric(6,0) NOT NULL PRIMARY KEY,
    codigo_empresa numeric(4,0) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    descricao varchar(60) NOT NULL,
    sif varchar(10),
    local_producao varchar(60),
    ativa numeric(1,0) NOT NULL,
    tipo_processo varchar(1) NOT NULL
);

CREATE TABLE korva_pcp.familia (
    id_familia numeric(6,0) NOT NULL PRIMARY KEY,
    codigo_familia numeric(6,0) NOT NULL UNIQUE,
    codigo_empresa numeric(4,0) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    descricao varchar(60) NOT NULL,
    referencia_rastreabilidade numeric(2,0)
);

CREATE TABLE korva_pcp.tabela_pcp (
    id_tabela_pcp numeric(8,0) NOT NULL PRIMARY KEY,
    id_linha_producao numeric(6,0) NOT NULL
        REFERENCES korva_pcp.linha_producao (id_linha_producao),
    id_familia numeric(6,0) NOT NULL REFERENCES korva_pcp.familia (id_familia),
    descricao varchar(60) NOT NULL,
    data_producao timestamp(0) NOT NULL
);

CREATE TABLE korva_pcp.ordem_producao (
    id_ordem_producao numeric(8,0) NOT NULL PRIMARY KEY,
    id_tabela_pcp numeric(8,0) NOT NULL REFERENCES korva_pcp.tabela_pcp (id_tabela_pcp),
    data timestamp(0) NOT NULL,
    turno numeric(1,0) NOT NULL
);

-- Deboning entry lot: sides of one slaughter date that enter deboning together.
CREATE TABLE korva_pcp.lote_entrada (
    id_lote_entrada numeric(8,0) NOT NULL PRIMARY KEY,
    codigo_empresa numeric(4,0) NOT NULL REFERENCES korva_fis.empresa (codigo_empresa),
    data_entrada timestamp(0) NOT NULL,
    data_abate timestamp(0) NOT NULL,
    id_endereco_almoxarifado numeric(6,0)
        REFERENCES korva_mat.endereco_almoxarifado (id_endereco_almoxarifado)
);

-- Quartering record of a carcass side in an entry lot; FORMA_PESAGEM 'P' marks lots weighed
-- by piece, whose records name no slaughter record.
CREATE TABLE korva_pcp.quarteio (
    id_quarteio numeric(8,0) NOT NULL PRIMARY KEY,
    id_lote_entrada numeric(8,0) NOT NULL REFERENCES korva_pcp.lote_entrada (id_lote_entrada),
    id_registro_abate numeric(8,0) REFERENCES korva_pec.registro_abate (id_registro_abate),
    banda numeric(1,0),
    forma_pesagem varchar(1) NOT NULL
);

-- @schema KORVA_PEC
-- One weighed piece entering deboning; BANDA 1 is side A, 2 side B.
CREATE TABLE korva_pec.pesagem_desossa (
    id_pesagem_desossa numeric(8,0) NOT NULL PRIMARY KEY,
    id_ordem_producao numeric(8,0) NOT NULL
        REFERENCES korva_pcp.ordem_producao (id_ordem_producao),
    id_lote_entrada numeric(8,0) NOT NULL REFERENCES korva_pcp.lote_entrada (id_lote_entrada),
    id_registro_abate numeric(8,0) REFERENCES korva_pec.registro_abate (id_registro_abate),
    banda numeric(1,0),
    peso numeric(7,2) NOT NULL,
    data_movimento timestamp(0) NOT NULL
);

-- Oracle's one-row table, found without a schema through the default search_path.
CREATE VIEW public.dual AS SELECT dummy FROM korva.dual;

-- @indexes
-- The report reaches weighings from their order, their entry lot or their slaughter record;
-- the movement date follows the order and lot keys so that a deboning period stays a narrow
-- range whichever way the planner joins.
CREATE INDEX ix_pesagem_desossa_movimento ON korva_pec.pesagem_desossa (data_movimento);
CREATE INDEX ix_pesagem_desossa_registro
    ON korva_pec.pesagem_desossa (id_registro_abate, id_lote_entrada);
CREATE INDEX ix_pesagem_desossa_lote ON korva_pec.pesagem_desossa (id_lote_entrada, data_movimento);
CREATE INDEX ix_pesagem_desossa_ordem
    ON korva_pec.pesagem_desossa (id_ordem_producao, data_movimento);
CREATE INDEX ix_registro_abate_empresa_data
    ON korva_pec.registro_abate (codigo_empresa, data_abate);
CREATE INDEX ix_registro_abate_data ON korva_pec.registro_abate (data_abate);
CREATE INDEX ix_registro_abate_lote ON korva_pec.registro_abate (id_lote_abate);
CREATE INDEX ix_lote_entrada_data_abate ON korva_pcp.lote_entrada (data_abate);
CREATE UNIQUE INDEX ux_quarteio_registro_lote
    ON korva_pcp.quarteio (id_registro_abate, id_lote_entrada);
CREATE INDEX ix_quarteio_lote ON korva_pcp.quarteio (id_lote_entrada, forma_pesagem);
CREATE INDEX ix_ordem_producao_tabela ON korva_pcp.ordem_producao (id_tabela_pcp);
CREATE INDEX ix_tabela_pcp_linha ON korva_pcp.tabela_pcp (id_linha_producao);
CREATE INDEX ix_lote_abate_destino ON korva_pec.lote_abate (id_destino_abate);
CREATE INDEX ix_endereco_almoxarifado_camara ON korva_mat.endereco_almoxarifado (id_camara);
CREATE INDEX ix_linha_producao_empresa ON korva_pcp.linha_producao (codigo_empresa);
