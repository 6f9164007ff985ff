-- The role the module's login users activate with korva.set_role. Roles belong to the whole
-- cluster: every plant database of a cluster shares it. Making it needs CREATEROLE, once.

DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'korva_user') THEN
        CREATE ROLE korva_user NOLOGIN;
    END IF;
EXCEPTION
    -- A concurrent seed of another database made it in the meantime.
    WHEN duplicate_object OR unique_violation THEN NULL;
END
$$;
