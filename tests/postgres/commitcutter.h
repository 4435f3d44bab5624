#pragma once

#include <QString>

#include <atomic>
#include <thread>

// Stands between the kiosk and the server as a socket folder of its own: passes everything
// on, until it is armed; then it lets the next COMMIT through to the server, waits for the
// server's answer (the write is in), drops it and cuts the connection. The kiosk sees its
// connection break with the COMMIT under way, not knowing whether the write landed.
class CommitCutter
{
public:
    // Forwards FOLDER/.s.PGSQL.5432 to the server's socket in serverFolder.
    CommitCutter(const QString &folder, const QString &serverFolder);
    ~CommitCutter();
    bool listening() const { return m_listener >= 0; }
    void arm() { m_armed = true; }
    // Whether an armed cut has happened.
    bool cut() const { return m_cut; }

private:
    void run();

    QString m_server;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_cut{false};
    std::thread m_thread;
};
