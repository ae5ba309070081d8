/*
 * Runs a throwaway database server for tests. The constructor creates a unique folder, hands it to
 * the server's user, initializes a cluster with an "admin" superuser, picks a free loopback port
 * and starts the server with its socket in that folder. Every command goes through Run, which
 * forks, captures the combined output and, when the tests run as root, switches to the "postgres"
 * user. Sql wraps psql as admin over that socket, and CreateUser and CreateDatabase build
 * statements on top of it. The running flag tells the destructor whether a stop is still needed.
 */
#include "support/PgServer.h"

#include "support/UniqueFolder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string binFolder = "/usr/lib/postgresql/15/bin/";

struct CommandResult {
    // The command's exit code, or -1 when it did not exit normally.
    int status = -1;
    std::string output;
};

struct ServerUser {
    uid_t uid;
    gid_t gid;
};

// The user the server runs as: ourselves, or the package's "postgres" user when we are root.
ServerUser FindServerUser() {
    if (geteuid() != 0)
        return {geteuid(), getegid()};
    const passwd* user = getpwnam("postgres");
    if (!user)
        throw std::runtime_error("the tests run as root and there is no \"postgres\" user to run the server");
    return {user->pw_uid, user->pw_gid};
}

// Runs args with standard output and error captured together, as the server's user when asked.
CommandResult Run(const std::vector<std::string>& args, bool asServerUser) {
    // The lookup happens before fork, so a missing user throws in the test process rather than in
    // the child.
    const ServerUser user = FindServerUser();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("cannot make a pipe for " + args.front());
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot start " + args.front());
    if (child == 0) {
        // Standard output and error share one pipe, so any failure message ends up in output.
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        // Exit codes 126 (rights not dropped) and 127 (execv failed) reach RunOrThrow's message
        // like any other status.
        if (asServerUser && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0))
            _exit(126);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    CommandResult result;
    char buffer[4096];
    ssize_t count;
    // The loop reads until end-of-file and retries reads interrupted by signals; the parent's own
    // write end was closed just before.
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR))
        if (count > 0)
            result.output.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    // waitpid is retried while a signal interrupts it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void RunOrThrow(const std::vector<std::string>& args, bool asServerUser) {
    const CommandResult result = Run(args, asServerUser);
    if (result.status != 0)
        throw std::runtime_error(args.front() + " failed (" + std::to_string(result.status) +
                                 "): " + result.output);
}

int FreeLoopbackPort() {
    // Binding to port 0 lets the kernel pick a free loopback port, which getsockname reads back
    // before the probe is closed for the server to use.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (probe < 0 || bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot find a free port on 127.0.0.1");
    close(probe);
    return ntohs(address.sin_port);
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// Single quotes are doubled, so a password like o'k becomes 'o''k'.
std::string Literal(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

PgServer::PgServer() : folder(CreateUniqueFolder("thermograph-pg-")), dataFolder(folder / "data") {
    const ServerUser user = FindServerUser();
    if (chown(folder.c_str(), user.uid, user.gid) != 0)
        throw std::runtime_error("cannot hand " + folder.string() + " to the server's user");
    // The admin user gets trust on the local socket and scram-sha-256 over TCP; --no-sync skips
    // flushing the new cluster to disk.
    RunOrThrow({binFolder + "initdb", "-D", dataFolder.string(), "-U", "admin", "--auth-local=trust",
                "--auth-host=scram-sha-256", "-E", "UTF8", "--no-locale", "--no-sync"},
               true);
    port = FreeLoopbackPort();
    Start();
}

PgServer::~PgServer() {
    if (running)
        Run({binFolder + "pg_ctl", "-D", dataFolder.string(), "-m", "immediate", "-w", "stop"}, true);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void PgServer::Start() {
    // fsync off: the tests pull the server's plug, never the machine's.
    const std::string options = "-p " + std::to_string(port) + " -k " + folder.string() +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=60";
    // -w with -t 60 waits up to 60 s until the server accepts connections, so Start returns with
    // it ready.
    RunOrThrow({binFolder + "pg_ctl", "-D", dataFolder.string(), "-l", (folder / "server.log").string(), "-o",
                options, "-w", "-t", "60", "start"},
               true);
    running = true;
}

void PgServer::Stop() {
    // Fast mode shuts down cleanly, whereas immediate mode aborts like a crash, leaving recovery
    // to the next start.
    RunOrThrow({binFolder + "pg_ctl", "-D", dataFolder.string(), "-m", "fast", "-w", "stop"}, true);
    running = false;
}

void PgServer::StopImmediately() {
    RunOrThrow({binFolder + "pg_ctl", "-D", dataFolder.string(), "-m", "immediate", "-w", "stop"}, true);
    running = false;
}

std::string PgServer::Sql(const std::string& sql, const std::string& database) const {
    // -X skips psqlrc, and -A with -t prints bare values; ON_ERROR_STOP turns a failing statement
    // into a nonzero exit.
    const CommandResult result =
        Run({binFolder + "psql", "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", folder.string(), "-p",
             std::to_string(port), "-U", "admin", "-d", database, "-c", sql},
            true);
    if (result.status != 0)
        throw std::runtime_error("psql failed on \"" + sql + "\": " + result.output);
    return result.output;
}

void PgServer::CreateUser(const std::string& user, const std::string& password) const {
    // The name is quoted as an identifier and the password as a literal.
    Sql("CREATE ROLE " + Quoted(user) + " LOGIN PASSWORD " + Literal(password));
}

void PgServer::CreateDatabase(const std::string& database, const std::string& owner) const {
    Sql("CREATE DATABASE " + Quoted(database) + " OWNER " + Quoted(owner));
}

void WritePgPassFile(const std::filesystem::path& path, const std::vector<PgPassLine>& lines) {
    {
        // The inner block closes the file before chmod. Each line reads
        // host:port:database:user:password.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        for (const PgPassLine& line : lines)
            file << "127.0.0.1:" << line.port << ':' << line.database << ':' << line.user << ':'
                 << line.password << '\n';
        if (!file)
            throw std::runtime_error("cannot write " + path.string());
    }
    // libpq ignores a password file that group or others can read.
    if (chmod(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make " + path.string() + " private");
}
