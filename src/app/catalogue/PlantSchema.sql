-- The plant catalogue's tables on PostgreSQL. Each "-- version N" block turns a database of version N-1
-- into version N; the program runs the blocks above the database's version in one transaction and
-- then records the new version. Statements end with a semicolon at the end of a line.

-- version 1
CREATE TABLE thermograph_schema (version integer NOT NULL);
INSERT INTO thermograph_schema (version) VALUES (0);
-- One row a run, keyed by the station and the run file's name, so that sending a run again replaces it.
CREATE TABLE plant_runs (
    station text NOT NULL,
    file_name text NOT NULL,
    start_time timestamp NOT NULL,
    duration_s double precision NOT NULL,
    profile text NOT NULL DEFAULT '',
    operator text NOT NULL DEFAULT '',
    board text NOT NULL DEFAULT '',
    job text NOT NULL DEFAULT '',
    note text NOT NULL DEFAULT '',
    norm text NOT NULL DEFAULT '',
    verdict text,
    window_index double precision,
    run json NOT NULL,        -- its object of --runs --json, kept as the station wrote it
    run_text text NOT NULL,   -- its line of --runs
    lines jsonb NOT NULL,     -- the object's "lines", for the trend
    -- Case-folded as the station's own catalogue folds them, for the filters and the search.
    board_key text NOT NULL DEFAULT '',
    operator_key text NOT NULL DEFAULT '',
    profile_key text NOT NULL DEFAULT '',
    search_key text NOT NULL DEFAULT '',
    run_file bytea NOT NULL,
    sent_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (station, file_name)
);

-- version 2
-- The Runs page's filters, sort and trend run on the server: a date range and the newest first,
-- station, profile and verdict with their dates, and the search anywhere in the run's information.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX plant_runs_start ON plant_runs (start_time);
CREATE INDEX plant_runs_station ON plant_runs (station, start_time);
CREATE INDEX plant_runs_verdict ON plant_runs (verdict, start_time);
CREATE INDEX plant_runs_board ON plant_runs USING gin (board_key gin_trgm_ops);
CREATE INDEX plant_runs_operator ON plant_runs USING gin (operator_key gin_trgm_ops);
CREATE INDEX plant_runs_profile ON plant_runs USING gin (profile_key gin_trgm_ops);
CREATE INDEX plant_runs_search ON plant_runs USING gin (search_key gin_trgm_ops);
