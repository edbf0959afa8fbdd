-- SPDX-FileCopyrightText: 2026 The Verzant developers
-- SPDX-License-Identifier: GPL-3.0-or-later
--
-- Verzant on a school's PostgreSQL server (15 or later), in a database of
-- its own. Run as a superuser (it creates roles, sets per-login limits and
-- takes CONNECT and TEMP on the database from PUBLIC):
--
--     psql -d skola -v ON_ERROR_STOP=1 -f /usr/share/verzant/skola.sql
--
-- It creates the schema "verzant" with the students' tests and answers, the
-- group roles verzant_zak (students: may only send a test through
-- verzant.zapis_test) and verzant_ucitel (teachers: may only read the views),
-- and the role verzant_vlastnik that owns it all. Logins are then added to a
-- group, e.g.  CREATE ROLE novakova LOGIN IN ROLE verzant_zak;  followed by
-- CALL verzant.apply_student_limits();  (or this file run again).
--
-- Running the file again upgrades a schema made by an earlier version in
-- place, keeps every stored test, and changes nothing that is already as it
-- should be. verzant.schema_version() tells the students' programs which
-- version runs, so that they send again what an older version refused.

SET client_min_messages = warning;

BEGIN;

DO $roles$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'verzant_vlastnik') THEN
        CREATE ROLE verzant_vlastnik NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'verzant_zak') THEN
        CREATE ROLE verzant_zak NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'verzant_ucitel') THEN
        CREATE ROLE verzant_ucitel NOLOGIN;
    END IF;
END
$roles$;

CREATE SCHEMA IF NOT EXISTS verzant AUTHORIZATION verzant_vlastnik;
REVOKE ALL ON SCHEMA verzant FROM PUBLIC;
GRANT USAGE ON SCHEMA verzant TO verzant_zak, verzant_ucitel;

-- Only the two groups may connect to this database, and nobody but its
-- owners may make temporary tables in it.
DO $database$
BEGIN
    EXECUTE format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO verzant_zak, verzant_ucitel', current_database());
END
$database$;

-- The school's own limits; change a value with UPDATE, then
-- CALL verzant.apply_student_limits() for the ones marked (logins).
CREATE TABLE IF NOT EXISTS verzant.settings (
    name text PRIMARY KEY,
    value integer NOT NULL,
    meaning text NOT NULL
);
INSERT INTO verzant.settings (name, value, meaning) VALUES
    ('tests_per_hour', 60, 'tests one login may store in an hour'),
    ('payload_bytes', 1048576, 'the largest test a program may send, in bytes of JSON'),
    ('works_per_test', 520, 'the most works one test may list (20 and the skips)'),
    ('student_connections', 3, 'connections one student login may hold at once (logins)'),
    ('student_statement_ms', 5000, 'statement_timeout of student logins in milliseconds (logins)'),
    ('student_temp_kb', 1024, 'temp_file_limit of student logins in kilobytes (logins)'),
    ('teacher_statement_ms', 30000, 'statement_timeout of teacher logins in milliseconds (logins)')
ON CONFLICT (name) DO NOTHING;
ALTER TABLE verzant.settings OWNER TO verzant_vlastnik;
REVOKE ALL ON verzant.settings FROM PUBLIC;

-- One row per test, keyed by the UUID the student's machine gave it.
CREATE TABLE IF NOT EXISTS verzant.tests (
    id uuid PRIMARY KEY,
    login text NOT NULL,              -- the database login that sent it
    user_name text NOT NULL,          -- the student's login name on her machine
    started timestamptz NOT NULL,
    ended timestamptz NOT NULL,
    database_path text NOT NULL,
    database_records integer NOT NULL,
    mode text NOT NULL,               -- classic, real, practice
    clock_on boolean NOT NULL,
    topics text[] NOT NULL,
    works_in_test integer NOT NULL,
    good integer NOT NULL,
    bad integer NOT NULL,
    skipped integer NOT NULL,
    percentage text NOT NULL,         -- as the student saw it, e.g. "85.0 %"
    success numeric(4, 1) NOT NULL,   -- the same as a number, 0.0 to 100.0
    grade integer NOT NULL,
    end_reason text NOT NULL,         -- last_work, clock, end_button, program_closed, database_changed
    received timestamptz NOT NULL DEFAULT pg_catalog.now()
);
CREATE INDEX IF NOT EXISTS tests_user_ended ON verzant.tests (user_name, ended);
CREATE INDEX IF NOT EXISTS tests_ended ON verzant.tests (ended);

CREATE INDEX IF NOT EXISTS tests_login_received ON verzant.tests (login, received);

-- One row per work of a test, in the order the test listed them. A skipped
-- work shares its number with the work drawn in its place.
CREATE TABLE IF NOT EXISTS verzant.answers (
    test_id uuid NOT NULL REFERENCES verzant.tests (id) ON DELETE CASCADE,
    position integer NOT NULL,        -- 1, 2, … in the payload's order
    number integer NOT NULL,
    title text NOT NULL,
    surname text NOT NULL,            -- as given
    first_name text NOT NULL,         -- as given
    outcome text NOT NULL,            -- good, first_name_wrong, wrong, skipped, not_answered
    correct_authors text NOT NULL,
    topic text NOT NULL DEFAULT '',   -- the work's topic; empty from older programs
    PRIMARY KEY (test_id, position)
);
CREATE INDEX IF NOT EXISTS answers_title ON verzant.answers (title);

-- An answers table of the first version: keyed by the work's number, which
-- refused a skip. Its rows keep their order as positions.
DO $upgrade$
BEGIN
    IF NOT EXISTS (SELECT FROM information_schema.columns
                   WHERE table_schema = 'verzant' AND table_name = 'answers' AND column_name = 'position') THEN
        ALTER TABLE verzant.answers ADD COLUMN position integer;
        UPDATE verzant.answers SET position = number;
        ALTER TABLE verzant.answers ALTER COLUMN position SET NOT NULL;
        ALTER TABLE verzant.answers DROP CONSTRAINT answers_pkey;
        ALTER TABLE verzant.answers ADD PRIMARY KEY (test_id, position);
    END IF;
END
$upgrade$;
ALTER TABLE verzant.answers ADD COLUMN IF NOT EXISTS topic text NOT NULL DEFAULT '';

-- The success of each test per topic, kept when the test is stored so that
-- the class's topics are read from a row per test and topic rather than
-- from every answer: the answers of the topic (skips left out) and the
-- good ones among them. A test whose answers name no topic (older programs)
-- counts with its good answers out of its graded works in each topic ticked.
CREATE TABLE IF NOT EXISTS verzant.test_topics (
    test_id uuid NOT NULL REFERENCES verzant.tests (id) ON DELETE CASCADE,
    topic text NOT NULL,
    good integer NOT NULL,
    answers integer NOT NULL,
    PRIMARY KEY (test_id, topic)
);
INSERT INTO verzant.test_topics (test_id, topic, good, answers)
SELECT t.id, topic, t.good, CASE WHEN t.mode = 'practice' THEN t.works_in_test ELSE 20 END
FROM verzant.tests t, unnest(t.topics) AS topic
WHERE NOT EXISTS (SELECT FROM verzant.test_topics tt WHERE tt.test_id = t.id)
ON CONFLICT DO NOTHING;

ALTER TABLE verzant.tests OWNER TO verzant_vlastnik;
ALTER TABLE verzant.answers OWNER TO verzant_vlastnik;
ALTER TABLE verzant.test_topics OWNER TO verzant_vlastnik;
REVOKE ALL ON verzant.tests, verzant.answers, verzant.test_topics FROM PUBLIC;

-- The percentage text the program shows for good answers out of drawn works:
-- "0 %" without a good answer, else one decimal, halves rounded up.
CREATE OR REPLACE FUNCTION verzant.percent_text(good integer, drawn integer)
RETURNS text
LANGUAGE sql IMMUTABLE STRICT
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN good = 0 OR drawn <= 0 THEN '0 %'
                ELSE ((good * 2000 + drawn) / (2 * drawn) / 10)::text || '.'
                     || ((good * 2000 + drawn) / (2 * drawn) % 10)::text || ' %'
           END
$$;

-- The school grade for good answers out of 20.
CREATE OR REPLACE FUNCTION verzant.grade_for(good integer)
RETURNS integer
LANGUAGE sql IMMUTABLE STRICT
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN good >= 18 THEN 1 WHEN good >= 16 THEN 2 WHEN good >= 14 THEN 3
                WHEN good >= 12 THEN 4 ELSE 5 END
$$;

-- The same grade over a test of `works` works (a practice test): the borders
-- 18, 16, 14 and 12 of 20 taken in proportion.
CREATE OR REPLACE FUNCTION verzant.grade_for(good integer, works integer)
RETURNS integer
LANGUAGE sql IMMUTABLE STRICT
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN works <= 0 THEN 5
                WHEN good * 20 >= 18 * works THEN 1 WHEN good * 20 >= 16 * works THEN 2
                WHEN good * 20 >= 14 * works THEN 3 WHEN good * 20 >= 12 * works THEN 4 ELSE 5 END
$$;

-- The version of this schema, which the programs ask for: a program sends
-- again the tests an older version refused.
CREATE OR REPLACE FUNCTION verzant.schema_version()
RETURNS integer
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$ SELECT 2 $$;

-- A school setting (verzant.settings).
CREATE OR REPLACE FUNCTION verzant.setting(setting_name text)
RETURNS integer
LANGUAGE sql STABLE STRICT
SET search_path = pg_catalog, pg_temp
AS $$ SELECT value FROM verzant.settings WHERE name = setting_name $$;

-- A login name a teacher can tell from every other: no control or format
-- characters (a right-to-left override, a zero-width space, a soft hyphen),
-- no blanks, and not Latin letters mixed with Cyrillic or Greek look-alikes.
CREATE OR REPLACE FUNCTION verzant.check_name(field text, name text)
RETURNS void
LANGUAGE plpgsql IMMUTABLE STRICT
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF name ~ '[\u0001-\u0020\u007f-\u00a0\u00ad\u061c\u180e\u2000-\u200f\u2028-\u202f\u205f-\u206f\u3000\ufeff\ufff9-\ufffb]' THEN
        RAISE EXCEPTION 'pole % obsahuje neviditelný, řídicí nebo mezerový znak', field USING ERRCODE = '22023';
    END IF;
    IF name ~ '[A-Za-z\u00c0-\u024f]' AND name ~ '[\u0370-\u03ff\u0400-\u052f]' THEN
        RAISE EXCEPTION 'pole % míchá latinku s cyrilicí nebo řečtinou', field USING ERRCODE = '22023';
    END IF;
END
$$;

-- Stores one finished test sent by a student's program. The payload is the
-- JSON object the program builds; anything malformed or impossible is
-- refused with SQLSTATE 22023 and a message naming the field, so that the
-- program keeps the test aside (and sends it again only to a newer schema).
-- Returns true when the test was stored, false when this login had already
-- stored it. A test id another login stored is refused with 23505; a login
-- past its tests per hour gets 53400 (the program tries again later).
CREATE OR REPLACE FUNCTION verzant.zapis_test(payload json)
RETURNS boolean
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    t jsonb;
    w jsonb;
    v_id uuid;
    topic_list text[];
    v_good integer;
    v_bad integer;
    v_skipped integer;
    v_works integer;
    v_graded integer;
    v_answered integer;
    v_started timestamptz;
    v_ended timestamptz;
    shown_percentage text;
    stored_by text;
    work_count integer;
    answered_numbers integer[] := '{}';
    n integer;
BEGIN
    IF payload IS NULL THEN
        RAISE EXCEPTION 'prázdná data testu' USING ERRCODE = '22023';
    END IF;
    IF octet_length(payload::text) > verzant.setting('payload_bytes') THEN
        RAISE EXCEPTION 'data testu mají víc než % bajtů', verzant.setting('payload_bytes') USING ERRCODE = '22023';
    END IF;
    t := payload::jsonb;
    IF jsonb_typeof(t) <> 'object' THEN
        RAISE EXCEPTION 'data testu nejsou objekt JSON' USING ERRCODE = '22023';
    END IF;
    IF (SELECT count(*) FROM jsonb_object_keys(t) k
        WHERE k NOT IN ('version', 'id', 'user_name', 'started', 'ended', 'database_path', 'database_records',
                        'mode', 'clock_on', 'topics', 'works_in_test', 'good', 'bad', 'skipped',
                        'percentage', 'grade', 'end', 'works')) > 0 THEN
        RAISE EXCEPTION 'neznámé pole v datech testu' USING ERRCODE = '22023';
    END IF;
    IF t->'version' IS DISTINCT FROM '1'::jsonb THEN
        RAISE EXCEPTION 'nepodporovaná verze dat testu' USING ERRCODE = '22023';
    END IF;

    -- Strings: present, text, within a length.
    PERFORM verzant.check_text(t, 'id', 1, 36);
    PERFORM verzant.check_text(t, 'user_name', 1, 256);
    PERFORM verzant.check_text(t, 'started', 1, 40);
    PERFORM verzant.check_text(t, 'ended', 1, 40);
    PERFORM verzant.check_text(t, 'database_path', 0, 4096);
    PERFORM verzant.check_text(t, 'mode', 1, 20);
    PERFORM verzant.check_text(t, 'percentage', 1, 10);
    PERFORM verzant.check_text(t, 'end', 1, 20);
    PERFORM verzant.check_name('user_name', t->>'user_name');
    IF t->>'id' !~ '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' THEN
        RAISE EXCEPTION 'id není UUID' USING ERRCODE = '22023';
    END IF;
    v_id := (t->>'id')::uuid;
    IF t->>'mode' NOT IN ('classic', 'real', 'practice') THEN
        RAISE EXCEPTION 'neznámý mód „%“', t->>'mode' USING ERRCODE = '22023';
    END IF;
    IF t->>'end' NOT IN ('last_work', 'clock', 'end_button', 'program_closed', 'database_changed') THEN
        RAISE EXCEPTION 'neznámý konec testu „%“', t->>'end' USING ERRCODE = '22023';
    END IF;
    IF t->>'started' !~ '^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{1,6})?Z$'
       OR t->>'ended' !~ '^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{1,6})?Z$' THEN
        RAISE EXCEPTION 'čas není ve tvaru ISO 8601 v UTC' USING ERRCODE = '22023';
    END IF;
    BEGIN
        v_started := (t->>'started')::timestamptz;
        v_ended := (t->>'ended')::timestamptz;
    EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format THEN
        RAISE EXCEPTION 'čas testu neexistuje' USING ERRCODE = '22023';
    END;
    IF v_ended < v_started THEN
        RAISE EXCEPTION 'test skončil dřív, než začal' USING ERRCODE = '22023';
    END IF;
    -- A day of leeway for a student's clock that is wrong.
    IF v_started < '2026-01-01T00:00:00Z' OR v_ended > now() + interval '1 day' THEN
        RAISE EXCEPTION 'test je datován mimo dobu, kdy program existuje' USING ERRCODE = '22023';
    END IF;
    IF jsonb_typeof(t->'clock_on') IS DISTINCT FROM 'boolean' THEN
        RAISE EXCEPTION 'pole clock_on chybí nebo není logická hodnota' USING ERRCODE = '22023';
    END IF;
    -- The clock ends a timed test after 5 minutes; two more for the
    -- evaluation and a question left open when the time ran out.
    IF (t->>'clock_on')::boolean AND v_ended - v_started > interval '7 minutes' THEN
        RAISE EXCEPTION 'test na čas trval déle než 5 minut' USING ERRCODE = '22023';
    END IF;

    -- Counts.
    PERFORM verzant.check_count(t, 'database_records', 0, 100000000);
    v_works := verzant.check_count(t, 'works_in_test', 0, 20);
    v_good := verzant.check_count(t, 'good', 0, 20);
    v_bad := verzant.check_count(t, 'bad', 0, 20);
    -- Skipped works are drawn again, so a test may skip more works than it holds.
    v_skipped := verzant.check_count(t, 'skipped', 0, 10000);
    PERFORM verzant.check_count(t, 'grade', 1, 5);
    -- A practice test is graded over its own works, every other over 20.
    v_graded := CASE WHEN t->>'mode' = 'practice' THEN v_works ELSE 20 END;

    -- Topics: an array of names.
    IF jsonb_typeof(t->'topics') IS DISTINCT FROM 'array' OR jsonb_array_length(t->'topics') > 1000
       OR EXISTS (SELECT FROM jsonb_array_elements(t->'topics') e
                  WHERE jsonb_typeof(e) <> 'string' OR length(e #>> '{}') > 1000) THEN
        RAISE EXCEPTION 'okruhy nejsou seznam názvů' USING ERRCODE = '22023';
    END IF;
    topic_list := ARRAY(SELECT jsonb_array_elements_text(t->'topics'));

    -- Works: one object per work of the test, in the order the program
    -- listed them. A skipped work's number is that of the work drawn in its
    -- place; the real mode lists its slots after the skips.
    IF jsonb_typeof(t->'works') IS DISTINCT FROM 'array' THEN
        RAISE EXCEPTION 'díla testu chybí' USING ERRCODE = '22023';
    END IF;
    work_count := jsonb_array_length(t->'works');
    IF work_count > v_works + v_skipped OR work_count > verzant.setting('works_per_test') THEN
        RAISE EXCEPTION 'více děl, než test měl' USING ERRCODE = '22023';
    END IF;
    FOR w IN SELECT e FROM jsonb_array_elements(t->'works') e LOOP
        IF jsonb_typeof(w) <> 'object'
           OR (SELECT count(*) FROM jsonb_object_keys(w) k
               WHERE k NOT IN ('number', 'title', 'surname', 'first_name', 'outcome', 'correct_authors',
                               'topic')) > 0 THEN
            RAISE EXCEPTION 'dílo testu není objekt se známými poli' USING ERRCODE = '22023';
        END IF;
        n := verzant.check_count(w, 'number', 1, 20);
        PERFORM verzant.check_text(w, 'title', 1, 1000);
        PERFORM verzant.check_text(w, 'surname', 0, 1000);
        PERFORM verzant.check_text(w, 'first_name', 0, 1000);
        PERFORM verzant.check_text(w, 'outcome', 1, 20);
        PERFORM verzant.check_text(w, 'correct_authors', 0, 2000);
        IF w ? 'topic' THEN
            PERFORM verzant.check_text(w, 'topic', 0, 1000);
        END IF;
        IF w->>'outcome' NOT IN ('good', 'first_name_wrong', 'wrong', 'skipped', 'not_answered') THEN
            RAISE EXCEPTION 'neznámý výsledek díla „%“', w->>'outcome' USING ERRCODE = '22023';
        END IF;
        IF w->>'outcome' <> 'skipped' THEN
            IF n = ANY (answered_numbers) THEN
                RAISE EXCEPTION 'dílo číslo % je v testu dvakrát', n USING ERRCODE = '22023';
            END IF;
            answered_numbers := answered_numbers || n;
        END IF;
    END LOOP;

    -- The counts follow from the answers as the program counts them.
    v_answered := cardinality(answered_numbers);
    IF v_answered > v_graded THEN
        RAISE EXCEPTION 'více zodpovězených děl, než test měl' USING ERRCODE = '22023';
    END IF;
    IF v_good <> (SELECT count(*) FROM jsonb_array_elements(t->'works') e WHERE e->>'outcome' = 'good') THEN
        RAISE EXCEPTION 'počet dobrých odpovědí neodpovídá odpovědím' USING ERRCODE = '22023';
    END IF;
    IF v_skipped <> work_count - v_answered THEN
        RAISE EXCEPTION 'počet přeskočených děl neodpovídá odpovědím' USING ERRCODE = '22023';
    END IF;
    IF v_bad <> v_graded - v_good THEN
        RAISE EXCEPTION 'počet špatných odpovědí neodpovídá odpovědím' USING ERRCODE = '22023';
    END IF;
    IF (t->>'grade')::integer <> verzant.grade_for(v_good, v_graded) THEN
        RAISE EXCEPTION 'známka neodpovídá počtu dobrých odpovědí' USING ERRCODE = '22023';
    END IF;
    -- The percentage is over the works drawn: all of them, 20 after an early
    -- end, or as many as were drawn when the works database changed.
    shown_percentage := t->>'percentage';
    IF shown_percentage <> verzant.percent_text(v_good, v_works)
       AND shown_percentage <> verzant.percent_text(v_good, v_graded)
       AND NOT (t->>'end' = 'database_changed'
                AND EXISTS (SELECT FROM generate_series(greatest(v_answered, 1), v_graded) drawn
                            WHERE verzant.percent_text(v_good, drawn) = shown_percentage)) THEN
        RAISE EXCEPTION 'úspěšnost „%“ neodpovídá počtu dobrých odpovědí', shown_percentage
            USING ERRCODE = '22023';
    END IF;

    -- A test id belongs to the login that first stored it.
    SELECT login INTO stored_by FROM verzant.tests WHERE id = v_id;
    IF FOUND THEN
        IF stored_by <> session_user THEN
            RAISE EXCEPTION 'test s tímto označením už uložil jiný účet' USING ERRCODE = '23505';
        END IF;
        RETURN false;
    END IF;
    IF (SELECT count(*) FROM verzant.tests
        WHERE login = session_user AND received > now() - interval '1 hour') >= verzant.setting('tests_per_hour') THEN
        RAISE EXCEPTION 'z tohoto účtu přišlo za poslední hodinu % testů', verzant.setting('tests_per_hour')
            USING ERRCODE = '53400';
    END IF;

    INSERT INTO verzant.tests (id, login, user_name, started, ended, database_path, database_records, mode,
                               clock_on, topics, works_in_test, good, bad, skipped, percentage, success, grade,
                               end_reason)
    VALUES (v_id, session_user, t->>'user_name', v_started, v_ended,
            t->>'database_path', (t->>'database_records')::integer, t->>'mode', (t->>'clock_on')::boolean,
            topic_list, v_works, v_good, v_bad, v_skipped, shown_percentage,
            CASE WHEN shown_percentage = '0 %' THEN 0
                 ELSE rtrim(shown_percentage, ' %')::numeric END,
            (t->>'grade')::integer, t->>'end')
    ON CONFLICT (id) DO NOTHING;
    GET DIAGNOSTICS n = ROW_COUNT;
    IF n = 0 THEN
        -- Another session stored the same id meanwhile.
        SELECT login INTO stored_by FROM verzant.tests WHERE id = v_id;
        IF stored_by <> session_user THEN
            RAISE EXCEPTION 'test s tímto označením už uložil jiný účet' USING ERRCODE = '23505';
        END IF;
        RETURN false;
    END IF;
    INSERT INTO verzant.answers (test_id, position, number, title, surname, first_name, outcome, correct_authors,
                                 topic)
    SELECT v_id, e.position, (e.work->>'number')::integer, e.work->>'title', e.work->>'surname',
           e.work->>'first_name', e.work->>'outcome', e.work->>'correct_authors', coalesce(e.work->>'topic', '')
    FROM jsonb_array_elements(t->'works') WITH ORDINALITY AS e(work, position);
    INSERT INTO verzant.test_topics (test_id, topic, good, answers)
    SELECT v_id, topic, count(*) FILTER (WHERE outcome = 'good'), count(*)
    FROM verzant.answers
    WHERE test_id = v_id AND topic <> '' AND outcome <> 'skipped'
    GROUP BY topic;
    IF NOT FOUND THEN
        INSERT INTO verzant.test_topics (test_id, topic, good, answers)
        SELECT DISTINCT v_id, topic, v_good, v_graded FROM unnest(topic_list) AS topic;
    END IF;
    RETURN true;
END
$$;

-- Helpers of zapis_test: a string field within a length, a whole number
-- within a range. They raise 22023 naming the field.
CREATE OR REPLACE FUNCTION verzant.check_text(obj jsonb, field text, min_length integer, max_length integer)
RETURNS void
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF jsonb_typeof(obj->field) IS DISTINCT FROM 'string' THEN
        RAISE EXCEPTION 'pole % chybí nebo není text', field USING ERRCODE = '22023';
    END IF;
    IF length(obj->>field) NOT BETWEEN min_length AND max_length THEN
        RAISE EXCEPTION 'pole % má délku mimo % až %', field, min_length, max_length USING ERRCODE = '22023';
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION verzant.check_count(obj jsonb, field text, lowest integer, highest integer)
RETURNS integer
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF jsonb_typeof(obj->field) IS DISTINCT FROM 'number' OR (obj->>field) !~ '^-?\d{1,9}$'
       OR (obj->>field)::integer NOT BETWEEN lowest AND highest THEN
        RAISE EXCEPTION 'pole % chybí nebo není celé číslo od % do %', field, lowest, highest
            USING ERRCODE = '22023';
    END IF;
    RETURN (obj->>field)::integer;
END
$$;

-- The per-login limits of verzant.settings, set on every member of the two
-- groups, or on the one login named (a group's own settings do not pass to
-- its members). Run by a superuser: temp_file_limit is a superuser's
-- setting. Call it after adding logins; this file calls it for all.
CREATE OR REPLACE PROCEDURE verzant.apply_student_limits(only_login text DEFAULT NULL)
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    member record;
BEGIN
    FOR member IN
        SELECT r.rolname, g.rolname AS grp
        FROM pg_auth_members m
        JOIN pg_roles r ON r.oid = m.member
        JOIN pg_roles g ON g.oid = m.roleid
        WHERE g.rolname IN ('verzant_zak', 'verzant_ucitel') AND r.rolcanlogin AND NOT r.rolsuper
              AND (only_login IS NULL OR r.rolname = only_login)
    LOOP
        IF member.grp = 'verzant_zak' THEN
            EXECUTE format('ALTER ROLE %I CONNECTION LIMIT %s', member.rolname,
                           verzant.setting('student_connections'));
            EXECUTE format('ALTER ROLE %I SET statement_timeout = %L', member.rolname,
                           verzant.setting('student_statement_ms') || 'ms');
            EXECUTE format('ALTER ROLE %I SET temp_file_limit = %L', member.rolname,
                           verzant.setting('student_temp_kb') || 'kB');
        ELSE
            EXECUTE format('ALTER ROLE %I SET statement_timeout = %L', member.rolname,
                           verzant.setting('teacher_statement_ms') || 'ms');
        END IF;
    END LOOP;
END
$$;

ALTER FUNCTION verzant.percent_text(integer, integer) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.grade_for(integer) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.grade_for(integer, integer) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.schema_version() OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.setting(text) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.check_name(text, text) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.check_text(jsonb, text, integer, integer) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.check_count(jsonb, text, integer, integer) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.zapis_test(json) OWNER TO verzant_vlastnik;
REVOKE ALL ON FUNCTION verzant.percent_text(integer, integer), verzant.grade_for(integer),
    verzant.grade_for(integer, integer), verzant.schema_version(), verzant.setting(text),
    verzant.check_name(text, text), verzant.check_text(jsonb, text, integer, integer),
    verzant.check_count(jsonb, text, integer, integer), verzant.zapis_test(json) FROM PUBLIC;
REVOKE ALL ON PROCEDURE verzant.apply_student_limits(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION verzant.zapis_test(json), verzant.schema_version() TO verzant_zak;
GRANT EXECUTE ON FUNCTION verzant.schema_version() TO verzant_ucitel;

-- The teacher's views. The program's class window filters the first two by
-- date and topic and sums them itself; the last three are the same sums over
-- everything, for psql or a spreadsheet.

-- Every test, a row each.
CREATE OR REPLACE VIEW verzant.class_tests AS
SELECT id, user_name, login, started, ended, mode, clock_on, topics, works_in_test, good, bad, skipped,
       percentage, success, grade, end_reason, received
FROM verzant.tests;

-- Every answer with its test's student, time and topics.
CREATE OR REPLACE VIEW verzant.class_answers AS
SELECT a.test_id, t.user_name, t.ended, t.topics, a.number, a.title, a.surname, a.first_name, a.outcome,
       a.correct_authors, a.position, a.topic, t.login
FROM verzant.answers a JOIN verzant.tests t ON t.id = a.test_id;

-- The students: tests, the last one, the average success and the trend (the
-- average of the later half of her tests minus that of the earlier half).
CREATE OR REPLACE VIEW verzant.class_students AS
SELECT user_name,
       count(*) AS tests,
       max(ended) AS last_test,
       round(avg(success), 1) AS average,
       round(avg(success) FILTER (WHERE half = 2) - avg(success) FILTER (WHERE half = 1), 1) AS trend
FROM (SELECT user_name, ended, success,
             ntile(2) OVER (PARTITION BY user_name ORDER BY ended) AS half
      FROM verzant.tests) halves
GROUP BY user_name;

-- The works with the share of the class's answers that were good, lowest first.
CREATE OR REPLACE VIEW verzant.class_works AS
SELECT title,
       count(*) AS answers,
       count(*) FILTER (WHERE outcome = 'good') AS good,
       round(100.0 * count(*) FILTER (WHERE outcome = 'good') / count(*), 1) AS success
FROM verzant.answers
GROUP BY title
ORDER BY success, answers DESC, title;

-- The class's success per topic: a row for each test and topic (good
-- answers out of the answers in the topic), with the test's student, time
-- and ticked topics, for filters.
CREATE OR REPLACE VIEW verzant.class_topic_rows AS
SELECT tt.topic, tt.test_id, t.user_name, t.ended, t.topics, tt.good, tt.answers
FROM verzant.test_topics tt JOIN verzant.tests t ON t.id = tt.test_id;

-- The topics with the class's success, lowest first.
CREATE OR REPLACE VIEW verzant.class_topics AS
SELECT topic, count(*) AS tests, round(100.0 * sum(good) / nullif(sum(answers), 0), 1) AS success
FROM verzant.class_topic_rows
GROUP BY topic
ORDER BY success, topic;

ALTER VIEW verzant.class_tests OWNER TO verzant_vlastnik;
ALTER VIEW verzant.class_answers OWNER TO verzant_vlastnik;
ALTER VIEW verzant.class_students OWNER TO verzant_vlastnik;
ALTER VIEW verzant.class_works OWNER TO verzant_vlastnik;
ALTER VIEW verzant.class_topic_rows OWNER TO verzant_vlastnik;
ALTER VIEW verzant.class_topics OWNER TO verzant_vlastnik;
REVOKE ALL ON verzant.class_tests, verzant.class_answers, verzant.class_students, verzant.class_works,
    verzant.class_topic_rows, verzant.class_topics FROM PUBLIC;
GRANT SELECT ON verzant.class_tests, verzant.class_answers, verzant.class_students, verzant.class_works,
    verzant.class_topic_rows, verzant.class_topics TO verzant_ucitel;

-- Each student's list of works for the school-leaving exam: one row per
-- login, the newest list replacing the older one. The program checks the
-- list by the rules that apply to her and sends the outcome along; the
-- teacher's window checks it again by its own rules.
CREATE TABLE IF NOT EXISTS verzant.exam_lists (
    login text PRIMARY KEY,
    user_name text NOT NULL,
    changed timestamptz NOT NULL,
    rules text NOT NULL,
    complete boolean NOT NULL,
    missing jsonb NOT NULL,
    works jsonb NOT NULL,
    received timestamptz NOT NULL DEFAULT now()
);
ALTER TABLE verzant.exam_lists OWNER TO verzant_vlastnik;
REVOKE ALL ON verzant.exam_lists FROM PUBLIC;

-- Stores the list a student's program sends, as zapis_test stores a test:
-- anything malformed is refused with 22023 naming the field. Only the
-- sending login's own list is written. Returns false when a list changed
-- at the same time or later is already stored.
CREATE OR REPLACE FUNCTION verzant.zapis_seznam(payload json)
RETURNS boolean
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    t jsonb;
    w jsonb;
    v_changed timestamptz;
    n integer;
BEGIN
    IF payload IS NULL THEN
        RAISE EXCEPTION 'prázdná data seznamu' USING ERRCODE = '22023';
    END IF;
    IF octet_length(payload::text) > 65536 THEN
        RAISE EXCEPTION 'data seznamu mají víc než 65536 bajtů' USING ERRCODE = '22023';
    END IF;
    t := payload::jsonb;
    IF jsonb_typeof(t) <> 'object'
       OR (SELECT count(*) FROM jsonb_object_keys(t) k
           WHERE k NOT IN ('version', 'user_name', 'changed', 'rules', 'complete', 'missing', 'works')) > 0 THEN
        RAISE EXCEPTION 'data seznamu nejsou objekt se známými poli' USING ERRCODE = '22023';
    END IF;
    IF t->'version' IS DISTINCT FROM '1'::jsonb THEN
        RAISE EXCEPTION 'nepodporovaná verze dat seznamu' USING ERRCODE = '22023';
    END IF;
    PERFORM verzant.check_text(t, 'user_name', 1, 256);
    PERFORM verzant.check_name('user_name', t->>'user_name');
    PERFORM verzant.check_text(t, 'changed', 1, 40);
    PERFORM verzant.check_text(t, 'rules', 1, 200);
    IF t->>'changed' !~ '^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{1,6})?Z$' THEN
        RAISE EXCEPTION 'čas není ve tvaru ISO 8601 v UTC' USING ERRCODE = '22023';
    END IF;
    BEGIN
        v_changed := (t->>'changed')::timestamptz;
    EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format THEN
        RAISE EXCEPTION 'čas seznamu neexistuje' USING ERRCODE = '22023';
    END;
    IF v_changed < '2026-01-01T00:00:00Z' OR v_changed > now() + interval '1 day' THEN
        RAISE EXCEPTION 'seznam je datován mimo dobu, kdy program existuje' USING ERRCODE = '22023';
    END IF;
    IF jsonb_typeof(t->'complete') IS DISTINCT FROM 'boolean' THEN
        RAISE EXCEPTION 'pole complete chybí nebo není logická hodnota' USING ERRCODE = '22023';
    END IF;
    IF jsonb_typeof(t->'missing') IS DISTINCT FROM 'array' OR jsonb_array_length(t->'missing') > 40
       OR EXISTS (SELECT FROM jsonb_array_elements(t->'missing') e
                  WHERE jsonb_typeof(e) <> 'string' OR length(e #>> '{}') > 300) THEN
        RAISE EXCEPTION 'pole missing není seznam textů' USING ERRCODE = '22023';
    END IF;
    IF jsonb_typeof(t->'works') IS DISTINCT FROM 'array' OR jsonb_array_length(t->'works') > 40 THEN
        RAISE EXCEPTION 'díla seznamu chybí nebo je jich víc než 40' USING ERRCODE = '22023';
    END IF;
    FOR w IN SELECT e FROM jsonb_array_elements(t->'works') e LOOP
        IF jsonb_typeof(w) <> 'object'
           OR (SELECT count(*) FROM jsonb_object_keys(w) k
               WHERE k NOT IN ('title', 'authors', 'group', 'genre', 'topic')) > 0 THEN
            RAISE EXCEPTION 'dílo seznamu není objekt se známými poli' USING ERRCODE = '22023';
        END IF;
        PERFORM verzant.check_text(w, 'title', 1, 1000);
        PERFORM verzant.check_text(w, 'authors', 0, 2000);
        PERFORM verzant.check_text(w, 'topic', 0, 1000);
        IF w->'group' <> 'null'::jsonb THEN
            PERFORM verzant.check_count(w, 'group', 1, 4);
        END IF;
        IF w->'genre' <> 'null'::jsonb AND coalesce(w->>'genre', '') NOT IN ('próza', 'poezie', 'drama') THEN
            RAISE EXCEPTION 'neznámý žánr díla seznamu' USING ERRCODE = '22023';
        END IF;
    END LOOP;
    IF (SELECT count(DISTINCT e->>'title') FROM jsonb_array_elements(t->'works') e) <> jsonb_array_length(t->'works') THEN
        RAISE EXCEPTION 'dílo je v seznamu dvakrát' USING ERRCODE = '22023';
    END IF;

    INSERT INTO verzant.exam_lists AS l (login, user_name, changed, rules, complete, missing, works)
    VALUES (session_user, t->>'user_name', v_changed, t->>'rules', (t->>'complete')::boolean, t->'missing',
            t->'works')
    ON CONFLICT (login) DO UPDATE
        SET user_name = excluded.user_name, changed = excluded.changed, rules = excluded.rules,
            complete = excluded.complete, missing = excluded.missing, works = excluded.works, received = now()
        WHERE l.changed < excluded.changed;
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n > 0;
END
$$;
ALTER FUNCTION verzant.zapis_seznam(json) OWNER TO verzant_vlastnik;
REVOKE ALL ON FUNCTION verzant.zapis_seznam(json) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION verzant.zapis_seznam(json) TO verzant_zak;

-- The students' lists for the teacher's window, and the works the class
-- picked, most picked first.
CREATE OR REPLACE VIEW verzant.class_exam_lists AS
SELECT login, user_name, changed, rules, complete, missing, works, received
FROM verzant.exam_lists;

CREATE OR REPLACE VIEW verzant.class_exam_works AS
SELECT e->>'title' AS title, count(*) AS lists
FROM verzant.exam_lists, jsonb_array_elements(works) e
GROUP BY e->>'title'
ORDER BY lists DESC, title;

ALTER VIEW verzant.class_exam_lists OWNER TO verzant_vlastnik;
ALTER VIEW verzant.class_exam_works OWNER TO verzant_vlastnik;
REVOKE ALL ON verzant.class_exam_lists, verzant.class_exam_works FROM PUBLIC;
GRANT SELECT ON verzant.class_exam_lists, verzant.class_exam_works TO verzant_ucitel;

CALL verzant.apply_student_limits();

COMMIT;
