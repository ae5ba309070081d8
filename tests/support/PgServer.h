#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A PostgreSQL server of the test's own: initdb into a private folder, the server on a free port on
// 127.0.0.1 with password (scram-sha-256) logins over TCP and trusted logins over its private
// Unix socket for the administrator. As root the server runs as the package's "postgres" user, since
// initdb refuses root. The destructor stops it and removes the folder.
class PgServer {
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    int Port() const { return port; }
    const std::filesystem::path& Folder() const { return folder; }

    void Start();
    // A clean shutdown: waits for the clients to end their sessions no longer than pg_ctl's "fast".
    void Stop();
    // Ends the server at once, as a crash or a pulled cable would.
    void StopImmediately();
    bool IsRunning() const { return running; }

    // Runs sql through psql as the administrator in the database (over the private socket) and returns
    // what it printed, one row a line, fields separated by '|'. Raises std::runtime_error with psql's
    // message when the statement fails.
    std::string Sql(const std::string& sql, const std::string& database = "postgres") const;
    void CreateUser(const std::string& user, const std::string& password) const;
    void CreateDatabase(const std::string& database, const std::string& owner) const;

private:
    std::filesystem::path folder;
    std::filesystem::path dataFolder;
    int port = 0;
    bool running = false;
};

// Writes a libpq password file at path (mode 0600, as libpq demands) with one line a login:
// "127.0.0.1:PORT:DATABASE:USER:PASSWORD".
struct PgPassLine {
    int port;
    std::string database;
    std::string user;
    std::string password;
};
void WritePgPassFile(const std::filesystem::path& path, const std::vector<PgPassLine>& lines);
