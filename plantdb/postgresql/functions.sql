-- The plant's functions and procedures and the privileges of the role korva_user (role.sql),
-- for a database that holds the plant schema; run by the schema's owner.
--
-- The module's login users are members of korva_user without inheriting it (NOINHERIT):
-- they reach the plant tables only after korva.set_role has activated the role with the
-- password whose salted hash korva.configuracao keeps.

-- Whether the text is the role password: the SHA-256 of the salt followed by the text, in
-- lower-case hex, equals the hash in the settings. Runs as the owner, as only the owner may
-- read the settings; every login user may call it, as set_role does.
CREATE FUNCTION korva.role_password_matches(p_password text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT coalesce(bool_and(p_password <> ''
               AND encode(sha256(convert_to(salt.valor || p_password, 'UTF8')), 'hex') = hash.valor),
           false)
      FROM korva.configuracao salt, korva.configuracao hash
     WHERE salt.chave = 'ROLE_PASSWORD_SALT'
       AND hash.chave = 'ROLE_PASSWORD_SHA256'
$$;

-- The role statement: activates korva_user for the rest of the session, as SET ROLE does, when
-- the role is KORVA_USER (in any letter case) and the password is right. Runs as the caller,
-- since a role cannot be set from a function that runs as its owner.
CREATE FUNCTION korva.set_role(p_role text, p_password text) RETURNS void
    LANGUAGE plpgsql VOLATILE
AS $$
BEGIN
    IF p_role IS NULL OR upper(p_role) <> 'KORVA_USER' THEN
        RAISE EXCEPTION 'role "%" does not exist', p_role USING ERRCODE = 'undefined_object';
    END IF;
    IF NOT korva.role_password_matches(p_password) THEN
        RAISE EXCEPTION 'invalid password for role korva_user' USING ERRCODE = 'invalid_password';
    END IF;
    PERFORM pg_catalog.set_config('role', 'korva_user', false);
END
$$;

-- The language settings procedure: the day before the month in date input. Dates go out in
-- ISO form, which is what the module's driver reads.
CREATE FUNCTION korva.set_nls_parameters() RETURNS void
    LANGUAGE sql VOLATILE
AS $$
    SELECT pg_catalog.set_config('datestyle', 'ISO, DMY', false);
$$;

-- The session's company: kept in a session setting; null clears it.
CREATE FUNCTION korva.pkg_korva_set_empresa(p_empresa numeric) RETURNS void
    LANGUAGE sql VOLATILE
AS $$
    SELECT pg_catalog.set_config('korva.empresa', coalesce(p_empresa::text, ''), false);
$$;

-- The company set in this session: 0 until one is set, null after it was cleared.
CREATE FUNCTION korva.pkg_korva_get_empresa() RETURNS numeric
    LANGUAGE sql STABLE
AS $$
    SELECT CASE coalesce(pg_catalog.current_setting('korva.empresa', true), '0')
               WHEN '' THEN NULL
               ELSE coalesce(pg_catalog.current_setting('korva.empresa', true), '0')::numeric
           END;
$$;

-- 1 when the session's login user may access the company, else 0. User names compare in upper
-- case, as the plant's server keeps them.
CREATE FUNCTION korva.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM korva.usuario_empresa
                              WHERE usuario = upper(session_user::text)
                                AND codigo_empresa = p_codigo_empresa)
                THEN 1 ELSE 0 END::numeric;
$$;

-- Pins this session's clock for tests; null returns it to the settings or the local clock.
CREATE FUNCTION korva.set_clock(p_clock timestamp) RETURNS void
    LANGUAGE sql VOLATILE
AS $$
    SELECT pg_catalog.set_config('korva.clock',
                                 coalesce(date_trunc('second', p_clock)::text, ''), false);
$$;

-- The server clock to the second: the session's pinned clock, else the clock pinned in the
-- settings ("SYSDATE"), else the local date-time.
CREATE FUNCTION korva.sysdate() RETURNS timestamp(0)
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
    SELECT coalesce(nullif(current_setting('korva.clock', true), '')::timestamp,
                    (SELECT valor::timestamp FROM korva.configuracao WHERE chave = 'SYSDATE'),
                    date_trunc('second', localtimestamp));
$$;

-- Slaughter records of the line's company on that slaughter date (0 for a null line or date).
-- The report asks for it on every row with the same arguments, so the count is kept in the
-- session for the rest of the statement.
CREATE FUNCTION korva_pec.pkg_ordem_compra_gado_total_abatido_rastreado(
        p_id_linha_producao numeric, p_data_abate timestamp) RETURNS numeric
    LANGUAGE plpgsql STABLE
AS $$
DECLARE
    v_key text := concat_ws('|', p_id_linha_producao, p_data_abate, statement_timestamp());
    v_total numeric;
BEGIN
    IF p_id_linha_producao IS NULL OR p_data_abate IS NULL THEN
        RETURN 0;
    END IF;
    IF pg_catalog.current_setting('korva.total_key', true) = v_key THEN
        RETURN pg_catalog.current_setting('korva.total_value')::numeric;
    END IF;
    SELECT count(*) INTO v_total
      FROM korva_pec.registro_abate r
      JOIN korva_pcp.linha_producao l ON l.codigo_empresa = r.codigo_empresa
     WHERE l.id_linha_producao = p_id_linha_producao
       AND r.data_abate = p_data_abate;
    PERFORM pg_catalog.set_config('korva.total_key', v_key, false),
            pg_catalog.set_config('korva.total_value', v_total::text, false);
    RETURN v_total;
END
$$;

-- The functions are there for every login user; the plant's tables for the role only.
GRANT USAGE ON SCHEMA korva TO PUBLIC;
GRANT USAGE ON SCHEMA korva_fis, korva_mat, korva_pcp, korva_pec TO korva_user;
GRANT SELECT ON ALL TABLES IN SCHEMA korva_fis, korva_mat, korva_pcp, korva_pec TO korva_user;
GRANT SELECT ON public.dual TO PUBLIC;
