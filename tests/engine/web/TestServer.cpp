/*
 * Runs an HTTP server on its own thread and scripts the replies, good and bad, that the web tests
 * need. The constructor registers the routes, binds a free loopback port and returns once the
 * server is running, so a test can use its URLs at once. Handlers run on the library's threads and
 * share the release flag and the last Range header with the test thread under one mutex. Stalled
 * handlers wait on that flag, which is why it is set before the server is stopped.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::web::testing {

std::string Pattern(std::size_t size) {
    std::string s(size, '\0');
    // The i / 251 term shifts the 26-letter cycle by one every 251 bytes, so misplaced or dropped
    // blocks tend to show up in a comparison. Index 0 gives 'a', index 1 gives 'h', and index 251
    // gives (1757 + 1) % 26 = 16, which is 'q' rather than 'p'.
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

int UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back. The socket
    // never listens, so connecting to that port is refused.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

TestServer::TestServer() {
    // Routes are in place before the listening thread starts, so the handler tables do not change
    // while requests are served.
    Routes();
    // One request per connection, so stopping never waits for an idle keep-alive.
    m_Server.set_keep_alive_max_count(1);
    m_Port = m_Server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server stops, hence the separate thread.
    m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
    while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    // Must come before the join: the listening thread returns only after its workers finish, and a
    // stalled worker would hold it up for as long as 20 seconds.
    ReleaseStalls();
    m_Server.stop();
    if (m_Thread.joinable()) m_Thread.join();
}

void TestServer::ReleaseStalls() {
    {
        std::lock_guard lock(m_Mutex);
        // Stays set for the life of the server, so a stall that begins after the release returns
        // at once.
        m_Release = true;
    }
    m_Released.notify_all();
}

void TestServer::Stall() {
    std::unique_lock lock(m_Mutex);
    // The predicate covers a release that happened before the wait began as well as spurious
    // wakeups. After 20 seconds the wait ends even without a release.
    m_Released.wait_for(lock, std::chrono::seconds(20), [this] { return m_Release; });
}

void TestServer::Routes() {
    // Runs for each request before a route is chosen, so hops of a followed redirect are counted
    // too. Returning Unhandled passes the request on to its route.
    m_Server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        ++m_Requests;
        std::lock_guard lock(m_Mutex);
        m_LastRange = req.get_header_value("Range");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Ranges on these are answered by the server library: 206 with Content-Range.
    m_Server.Get(R"(/data/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(Pattern(std::stoul(req.matches[1])), "application/octet-stream");
    });
    m_Server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such file", "text/plain");
    });
    m_Server.Get("/not-modified", [](const httplib::Request&, httplib::Response& res) { res.status = 304; });
    // The whole body every time, whatever range was asked for.
    m_Server.Get(R"(/whole/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 200;
        // The provider runs after this handler has returned, so it shares ownership of the body
        // instead of referring to a local.
        auto body = std::make_shared<std::string>(Pattern(std::stoul(req.matches[1])));
        res.set_chunked_content_provider("application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
            // The provider is called again with the offset reached so far: the first call writes
            // everything, the next finds offset equal to the size and ends the body.
            if (offset < body->size()) {
                sink.write(body->data() + offset, body->size() - offset);
            } else {
                sink.done();
            }
            return true;
        });
    });
    // No Content-Length: the body is sent chunked.
    m_Server.Get(R"(/nolength/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        auto body = std::make_shared<std::string>(Pattern(std::stoul(req.matches[1])));
        res.set_chunked_content_provider("application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size()) {
                sink.done();
                return true;
            }
            // For /nolength/5000 this sends 4096 bytes, then 904, and the third call ends the
            // body.
            std::size_t n = std::min<std::size_t>(4096, body->size() - offset);
            sink.write(body->data() + offset, n);
            return true;
        });
    });
    // Announces 1000 bytes, sends 400, closes.
    m_Server.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
        auto body = std::make_shared<std::string>(Pattern(1000));
        res.set_content_provider(1000, "application/octet-stream", [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // The second call arrives with offset 400; returning false makes the library drop the
            // connection with 600 promised bytes unsent.
            if (offset >= 400) return false;
            sink.write(body->data(), 400);
            return true;
        });
    });
    // Headers go out, then nothing until released.
    m_Server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
            if (offset == 0) {
                // One byte goes out first so that a client can tell the body has begun; the next
                // call comes with offset 1 and stalls.
                sink.write("x", 1);
                return true;
            }
            Stall();
            sink.done();
            return true;
        });
    });
    // Nothing at all until released.
    m_Server.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
        // Blocks before the handler returns, so not even the status line has been sent.
        Stall();
        res.set_content("late", "text/plain");
    });
    // /redirect/N redirects N times, then serves /data/10.
    m_Server.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        int n = std::stoi(req.matches[1]);
        // /redirect/3 leads to /redirect/2, /redirect/1 and then /data/10, which makes three
        // redirects.
        res.set_redirect(n > 1 ? "/redirect/" + std::to_string(n - 1) : "/data/10");
    });
    m_Server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("ftp://127.0.0.1/file");
    });
    m_Server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
    // A partial reply that starts at 0 whatever was asked for.
    m_Server.Get("/wrong-range", [](const httplib::Request&, httplib::Response& res) {
        res.status = 206;
        res.set_header("Content-Range", "bytes 0-9/10");
        auto body = std::make_shared<std::string>(Pattern(10));
        res.set_chunked_content_provider("application/octet-stream", [body](std::size_t offset, httplib::DataSink& sink) {
            if (offset == 0) sink.write(body->data(), body->size());
            else sink.done();
            return true;
        });
    });
}

}  // namespace engine::web::testing
