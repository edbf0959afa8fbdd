-- SPDX-FileCopyrightText: 2026 The Verzant developers
-- SPDX-License-Identifier: GPL-3.0-or-later
--
-- Logins for a class from a class list, run by a superuser after skola.sql:
--
--     psql -d skola -v ON_ERROR_STOP=1 -f /usr/share/verzant/skola-ucty.sql < 4A.csv
--
-- The list comes on psql's standard input: a CSV file in UTF-8 with ";" between fields and a header line:
--
--     login;jmeno;heslo
--     novakova;Jana Nováková;
--     dvorak;Petr Dvořák;prvni-heslo-petra
--
-- `login` becomes a login in verzant_zak (a student); it must be lower-case
-- letters, digits, "_", "." or "-", starting with a letter, and is
-- refused otherwise (before anything is made). `jmeno` goes into the
-- login's comment. `heslo` is optional: an empty one makes a login without
-- a password (for certificates or Kerberos); a given one is stored as a
-- SCRAM hash, never as text. Logins that exist are left as they are. With
-- -v ucitel=1 the logins go into verzant_ucitel (teachers) instead.
--
-- Every statement is printed before it runs (\gexec shows them with -e).

\set ON_ERROR_STOP 1
\if :{?ucitel}
\set skupina verzant_ucitel
\else
\set skupina verzant_zak
\endif

BEGIN;
SET LOCAL password_encryption = 'scram-sha-256';
CREATE TEMPORARY TABLE verzant_trida (login text, jmeno text, heslo text) ON COMMIT DROP;
\copy verzant_trida FROM pstdin WITH (FORMAT csv, HEADER true, DELIMITER ';', ENCODING 'UTF8')

DO $check$
DECLARE
    wrong text;
BEGIN
    SELECT string_agg(coalesce(login, '(prázdný)'), ', ') INTO wrong FROM verzant_trida
    WHERE login IS NULL OR login !~ '^[a-z][a-z0-9_.-]{0,62}$';
    IF wrong IS NOT NULL THEN
        RAISE EXCEPTION 'neplatné přihlašovací jméno: %', wrong;
    END IF;
    SELECT string_agg(login, ', ') INTO wrong
    FROM (SELECT login FROM verzant_trida GROUP BY login HAVING count(*) > 1) twice;
    IF wrong IS NOT NULL THEN
        RAISE EXCEPTION 'jméno je v seznamu vícekrát: %', wrong;
    END IF;
END
$check$;

SELECT format('CREATE ROLE %I LOGIN IN ROLE %I', login, :'skupina')
       || CASE WHEN coalesce(heslo, '') <> '' THEN format(' PASSWORD %L', heslo) ELSE '' END,
       format('COMMENT ON ROLE %I IS %L', login, coalesce(jmeno, ''))
FROM verzant_trida
WHERE NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = login)
ORDER BY login
\gexec

CALL verzant.apply_student_limits();
COMMIT;
