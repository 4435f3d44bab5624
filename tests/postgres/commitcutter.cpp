/*
 * Relays bytes between Unix sockets on one background thread, and can lose the answer to a COMMIT
 * on purpose. The constructor opens the listening socket and a wake-up pipe, then starts run(),
 * which pairs each accepted client with a server connection of its own and polls them all. The
 * pairs belong to that thread alone; the test's thread reaches it through the atomic flags m_armed
 * and m_cut and through the pipe. arm() has to come before the COMMIT passes through, since the
 * flag is checked as the bytes are forwarded.
 */
#include "commitcutter.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// Builds the socket name that libpq looks for in a folder given as its host, with port 5432. The
// structure starts zeroed and the copy stops one byte short of its end, so the path keeps its
// closing zero.
sockaddr_un addressOf(const QString &folder)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = (folder + QStringLiteral("/.s.PGSQL.5432")).toLocal8Bit();
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    return address;
}

// send() may take only part of the data: of 65536 bytes it may accept 40000, and the next round
// offers the other 25536. MSG_NOSIGNAL turns a closed peer into a false result instead of a
// SIGPIPE that would end the test program.
bool sendAll(int fd, const char *data, ssize_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// One kiosk connection: its socket and the one to the server.
struct Pair {
    int client;
    int server;
    bool commitSent = false; // armed, the COMMIT went on: the server's next answer is dropped
};

} // namespace

CommitCutter::CommitCutter(const QString &folder, const QString &serverFolder) : m_server(serverFolder)
{
    m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() refuses a path that already exists, so a socket file left there is removed first.
    const sockaddr_un address = addressOf(folder);
    ::unlink(address.sun_path);
    if (::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 8) != 0 || ::pipe(m_wake) != 0) {
        ::close(m_listener);
        // With -1 here listening() is false, and no thread is started.
        m_listener = -1;
        return;
    }
    // Started last, as run() uses the listener and the pipe from its first turn.
    m_thread = std::thread([this] { run(); });
}

CommitCutter::~CommitCutter()
{
    // The poll in run() has no timeout, so a byte in the pipe is what ends it. The descriptors are
    // closed only after the join, while nobody polls them.
    if (m_thread.joinable()) {
        const char stop = 'x';
        (void)!::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_listener, m_wake[0], m_wake[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void CommitCutter::run()
{
    std::vector<Pair> pairs;
    auto drop = [&](size_t i) {
        ::close(pairs[i].client);
        ::close(pairs[i].server);
        pairs.erase(pairs.begin() + std::ptrdiff_t(i));
    };
    char buffer[65536];
    for (;;) {
        // Rebuilt on each turn to match the pairs: 0 is the pipe, 1 the listener, and pair i has 2
        // + 2i for its client and 3 + 2i for its server, so pair 1 has 4 and 5.
        std::vector<pollfd> fds = {{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const Pair &pair : pairs) {
            fds.push_back({pair.client, POLLIN, 0});
            fds.push_back({pair.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = addressOf(m_server);
            if (client >= 0 && ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0) {
                pairs.push_back({client, server});
            } else {
                ::close(client);
                ::close(server);
            }
            continue; // the pairs changed: poll again
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            const pollfd &fromClient = fds[2 + 2 * i];
            const pollfd &fromServer = fds[3 + 2 * i];
            Pair &pair = pairs[i];
            // Any event counts, not just POLLIN: after a hang-up recv() returns 0 or less, and the
            // pair is dropped.
            if (fromClient.revents) {
                const ssize_t n = ::recv(pair.client, buffer, sizeof(buffer), 0);
                if (n <= 0 || !sendAll(pair.server, buffer, n)) {
                    drop(i);
                    // Dropping shifts the later pairs away from their places in fds and leaves the
                    // reference "pair" invalid, so the loop ends and polls afresh.
                    break;
                }
                // A simple query "COMMIT": 'Q', its length, the text and a zero byte.
                static const char commit[] = "COMMIT";
                // sizeof counts the closing zero, so seven bytes must match: "COMMIT" at the end
                // of a query does, "COMMIT PREPARED" does not. The flag is set per pair, so
                // answers on other connections still pass.
                if (m_armed && ::memmem(buffer, size_t(n), commit, sizeof(commit)) != nullptr)
                    pair.commitSent = true;
            }
            if (fromServer.revents) {
                const ssize_t n = ::recv(pair.server, buffer, sizeof(buffer), 0);
                if (n > 0 && pair.commitSent) {
                    // The server has answered the COMMIT: the write is in. The answer goes nowhere.
                    m_armed = false;
                    // Set before the connection is closed, so whoever has seen it break finds
                    // cut() already true.
                    m_cut = true;
                    drop(i);
                    break;
                }
                if (n <= 0 || !sendAll(pair.client, buffer, n)) {
                    drop(i);
                    break;
                }
            }
        }
    }
    for (const Pair &pair : pairs) {
        ::close(pair.client);
        ::close(pair.server);
    }
}
