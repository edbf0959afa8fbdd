-- SPDX-FileCopyrightText: 2026 The Verzant developers
-- SPDX-License-Identifier: GPL-3.0-or-later
--
-- Verzant on a school's PostgreSQL server (15 or later). Run once, as the
-- database's owner or a superuser:
--
--     psql -d skola -v ON_ERROR_STOP=1 -f /usr/share/verzant/skola.sql
--
-- It creates the schema "verzant" with the students' tests and answers, the
-- group roles verzant_zak (students: may only send a test through
-- verzant.zapis_test) and verzant_ucitel (teachers: may only read the views),
-- and the role verzant_vlastnik that owns it all. Logins are then added to a
-- group, e.g.  CREATE ROLE novakova LOGIN IN ROLE verzant_zak;
-- Running the file again changes nothing that is already there.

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

-- One row per work of a test.
CREATE TABLE IF NOT EXISTS verzant.answers (
    test_id uuid NOT NULL REFERENCES verzant.tests (id) ON DELETE CASCADE,
    number integer NOT NULL,
    title text NOT NULL,
    surname text NOT NULL,            -- as given
    first_name text NOT NULL,         -- as given
    outcome text NOT NULL,            -- good, first_name_wrong, wrong, skipped, not_answered
    correct_authors text NOT NULL,
    PRIMARY KEY (test_id, number)
);
CREATE INDEX IF NOT EXISTS answers_title ON verzant.answers (title);

ALTER TABLE verzant.tests OWNER TO verzant_vlastnik;
ALTER TABLE verzant.answers OWNER TO verzant_vlastnik;
REVOKE ALL ON verzant.tests, verzant.answers FROM PUBLIC;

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

-- Stores one finished test sent by a student's program. The payload is the
-- JSON object the program builds; anything malformed is refused with
-- SQLSTATE 22023 and a message naming the field, so that the program keeps
-- the test aside and does not send it again. Returns true when the test was
-- stored, false when a test with its UUID was already there.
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
    shown_percentage text;
    stored boolean;
    work_count integer;
    numbers integer[] := '{}';
    n integer;
BEGIN
    IF payload IS NULL THEN
        RAISE EXCEPTION 'prázdná data testu' USING ERRCODE = '22023';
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
    IF (t->>'ended')::timestamptz < (t->>'started')::timestamptz THEN
        RAISE EXCEPTION 'test skončil dřív, než začal' USING ERRCODE = '22023';
    END IF;
    IF jsonb_typeof(t->'clock_on') IS DISTINCT FROM 'boolean' THEN
        RAISE EXCEPTION 'pole clock_on chybí nebo není logická hodnota' USING ERRCODE = '22023';
    END IF;

    -- Counts.
    PERFORM verzant.check_count(t, 'database_records', 0, 100000000);
    v_works := verzant.check_count(t, 'works_in_test', 0, 20);
    v_good := verzant.check_count(t, 'good', 0, 20);
    v_bad := verzant.check_count(t, 'bad', 0, 20);
    -- Skipped works are drawn again, so a test may skip more works than it holds.
    v_skipped := verzant.check_count(t, 'skipped', 0, 10000);
    IF v_good > v_works THEN
        RAISE EXCEPTION 'více dobrých odpovědí než děl v testu' USING ERRCODE = '22023';
    END IF;
    PERFORM verzant.check_count(t, 'grade', 1, 5);
    IF (t->>'grade')::integer <> verzant.grade_for(v_good) THEN
        RAISE EXCEPTION 'známka neodpovídá počtu dobrých odpovědí' USING ERRCODE = '22023';
    END IF;
    shown_percentage := t->>'percentage';
    IF shown_percentage <> verzant.percent_text(v_good, v_works)
       AND shown_percentage <> verzant.percent_text(v_good, 20) THEN
        RAISE EXCEPTION 'úspěšnost „%“ neodpovídá počtu dobrých odpovědí', shown_percentage
            USING ERRCODE = '22023';
    END IF;

    -- Topics: an array of names.
    IF jsonb_typeof(t->'topics') IS DISTINCT FROM 'array' OR jsonb_array_length(t->'topics') > 1000
       OR EXISTS (SELECT FROM jsonb_array_elements(t->'topics') e
                  WHERE jsonb_typeof(e) <> 'string' OR length(e #>> '{}') > 1000) THEN
        RAISE EXCEPTION 'okruhy nejsou seznam názvů' USING ERRCODE = '22023';
    END IF;
    topic_list := ARRAY(SELECT jsonb_array_elements_text(t->'topics'));

    -- Works: one object per work of the test.
    IF jsonb_typeof(t->'works') IS DISTINCT FROM 'array' THEN
        RAISE EXCEPTION 'díla testu chybí' USING ERRCODE = '22023';
    END IF;
    work_count := jsonb_array_length(t->'works');
    IF work_count > v_works + v_skipped THEN
        RAISE EXCEPTION 'více děl, než test měl' USING ERRCODE = '22023';
    END IF;
    FOR w IN SELECT e FROM jsonb_array_elements(t->'works') e LOOP
        IF jsonb_typeof(w) <> 'object'
           OR (SELECT count(*) FROM jsonb_object_keys(w) k
               WHERE k NOT IN ('number', 'title', 'surname', 'first_name', 'outcome', 'correct_authors')) > 0 THEN
            RAISE EXCEPTION 'dílo testu není objekt se známými poli' USING ERRCODE = '22023';
        END IF;
        n := verzant.check_count(w, 'number', 1, 10020);
        IF n = ANY (numbers) THEN
            RAISE EXCEPTION 'dílo číslo % je v testu dvakrát', n USING ERRCODE = '22023';
        END IF;
        numbers := numbers || n;
        PERFORM verzant.check_text(w, 'title', 1, 1000);
        PERFORM verzant.check_text(w, 'surname', 0, 1000);
        PERFORM verzant.check_text(w, 'first_name', 0, 1000);
        PERFORM verzant.check_text(w, 'outcome', 1, 20);
        PERFORM verzant.check_text(w, 'correct_authors', 0, 10000);
        IF w->>'outcome' NOT IN ('good', 'first_name_wrong', 'wrong', 'skipped', 'not_answered') THEN
            RAISE EXCEPTION 'neznámý výsledek díla „%“', w->>'outcome' USING ERRCODE = '22023';
        END IF;
    END LOOP;

    INSERT INTO verzant.tests (id, login, user_name, started, ended, database_path, database_records, mode,
                               clock_on, topics, works_in_test, good, bad, skipped, percentage, success, grade,
                               end_reason)
    VALUES (v_id, session_user, t->>'user_name', (t->>'started')::timestamptz, (t->>'ended')::timestamptz,
            t->>'database_path', (t->>'database_records')::integer, t->>'mode', (t->>'clock_on')::boolean,
            topic_list, v_works, v_good, v_bad, v_skipped, shown_percentage,
            CASE WHEN shown_percentage = '0 %' THEN 0
                 ELSE rtrim(shown_percentage, ' %')::numeric END,
            (t->>'grade')::integer, t->>'end')
    ON CONFLICT (id) DO NOTHING;
    GET DIAGNOSTICS n = ROW_COUNT;
    stored := n = 1;
    IF stored THEN
        INSERT INTO verzant.answers (test_id, number, title, surname, first_name, outcome, correct_authors)
        SELECT v_id, (e->>'number')::integer, e->>'title', e->>'surname', e->>'first_name', e->>'outcome',
               e->>'correct_authors'
        FROM jsonb_array_elements(t->'works') e;
    END IF;
    RETURN stored;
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

ALTER FUNCTION verzant.percent_text(integer, integer) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.grade_for(integer) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.check_text(jsonb, text, integer, integer) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.check_count(jsonb, text, integer, integer) OWNER TO verzant_vlastnik;
ALTER FUNCTION verzant.zapis_test(json) OWNER TO verzant_vlastnik;
REVOKE ALL ON FUNCTION verzant.percent_text(integer, integer), verzant.grade_for(integer),
    verzant.check_text(jsonb, text, integer, integer), verzant.check_count(jsonb, text, integer, integer),
    verzant.zapis_test(json) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION verzant.zapis_test(json) TO verzant_zak;

-- The teacher's views. The program's class window filters the first two by
-- date and topic and sums them itself; the last three are the same sums over
-- everything, for psql or a spreadsheet.

-- Every test, a row each.
CREATE OR REPLACE VIEW verzant.class_tests AS
SELECT id, user_name, login, started, ended, mode, clock_on, topics, works_in_test, good, bad, skipped,
       percentage, success, grade, end_reason
FROM verzant.tests;

-- Every answer with its test's student, time and topics.
CREATE OR REPLACE VIEW verzant.class_answers AS
SELECT a.test_id, t.user_name, t.ended, t.topics, a.number, a.title, a.surname, a.first_name, a.outcome,
       a.correct_authors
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

-- The topics with the class's success in the tests that asked about them.
CREATE OR REPLACE VIEW verzant.class_topics AS
SELECT topic,
       count(*) AS tests,
       round(avg(success), 1) AS success
FROM verzant.tests, unnest(topics) AS topic
GROUP BY topic
ORDER BY success, topic;

ALTER VIEW verzant.class_tests OWNER TO verzant_vlastnik;
ALTER VIEW verzant.class_answers OWNER TO verzant_vlastnik;
ALTER VIEW verzant.class_students OWNER TO verzant_vlastnik;
ALTER VIEW verzant.class_works OWNER TO verzant_vlastnik;
ALTER VIEW verzant.class_topics OWNER TO verzant_vlastnik;
REVOKE ALL ON verzant.class_tests, verzant.class_answers, verzant.class_students, verzant.class_works,
    verzant.class_topics FROM PUBLIC;
GRANT SELECT ON verzant.class_tests, verzant.class_answers, verzant.class_students, verzant.class_works,
    verzant.class_topics TO verzant_ucitel;

COMMIT;
