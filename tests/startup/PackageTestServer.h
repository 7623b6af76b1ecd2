#pragma once
// A package server on 127.0.0.1 for the download tests. It answers byte ranges itself (206,
// 416 for a start past the end, or 200 when told to ignore them), logs every request's
// headers, and can cut the connection after a number of body bytes or answer with an error
// status and a body of its own.
#include <httplib.h>

#include <chrono>
#include <charconv>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace startup_testing {

class PackageTestServer {
public:
    struct File {
        std::string body;
        // Cut the connection after this many body bytes, for the next `cutTimes` requests.
        std::size_t cutAfter = 0;
        int cutTimes = 0;
        bool ignoreRange = false;
        // A status of 400 or above answers with `errorBody` instead of the file.
        int errorStatus = 0;
        std::string errorBody;

        static File Plain(std::string body) {
            File f;
            f.body = std::move(body);
            return f;
        }
        static File Cut(std::string body, std::size_t after, int times) {
            File f = Plain(std::move(body));
            f.cutAfter = after;
            f.cutTimes = times;
            return f;
        }
        static File IgnoringRange(std::string body) {
            File f = Plain(std::move(body));
            f.ignoreRange = true;
            return f;
        }
        static File Error(int status, std::string page) {
            File f;
            f.errorStatus = status;
            f.errorBody = std::move(page);
            return f;
        }
    };

    struct Logged {
        std::string path;
        httplib::Headers headers;
        std::string Range() const {
            auto it = headers.find("Range");
            return it == headers.end() ? std::string() : it->second;
        }
    };

    PackageTestServer() {
        // One request per connection, so stopping never waits for an idle keep-alive.
        m_Server.set_keep_alive_max_count(1);
        m_Server.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !m_Server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PackageTestServer() {
        m_Server.stop();
        if (m_Thread.joinable()) m_Thread.join();
    }
    PackageTestServer(const PackageTestServer&) = delete;
    PackageTestServer& operator=(const PackageTestServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }
    void Put(const std::string& path, File file) {
        std::lock_guard lock(m_Mutex);
        m_Files[path] = std::move(file);
    }
    std::vector<Logged> requests() {
        std::lock_guard lock(m_Mutex);
        return m_Log;
    }
    std::vector<std::string> ranges() {
        std::vector<std::string> out;
        for (const auto& r : requests()) out.push_back(r.Range());
        return out;
    }

private:
    // "bytes=N-" → N; nullopt for anything else.
    static std::optional<std::size_t> RangeStart(const std::string& value) {
        constexpr std::string_view kPrefix = "bytes=";
        if (value.rfind(kPrefix, 0) != 0 || value.empty() || value.back() != '-') return std::nullopt;
        std::size_t start = 0;
        auto first = value.data() + kPrefix.size();
        auto last = value.data() + value.size() - 1;
        auto [end, ec] = std::from_chars(first, last, start);
        if (ec != std::errc() || end != last) return std::nullopt;
        return start;
    }

    void Serve(const httplib::Request& req, httplib::Response& res) {
        // The server decides ranges itself: switch off the library's own range handling. The
        // request object is the server's own mutable one.
        const_cast<httplib::Request&>(req).ranges.clear();
        File file;
        std::size_t cut = 0;
        {
            std::lock_guard lock(m_Mutex);
            m_Log.push_back({req.path, req.headers});
            auto it = m_Files.find(req.path);
            if (it == m_Files.end()) {
                res.status = 404;
                res.set_content("<html>no such package</html>", "text/html");
                return;
            }
            file = it->second;
            if (it->second.cutTimes > 0) {
                --it->second.cutTimes;
                cut = it->second.cutAfter;
            }
        }
        if (file.errorStatus >= 400) {
            res.status = file.errorStatus;
            res.set_content(file.errorBody, "text/html");
            return;
        }
        std::size_t start = 0;
        auto range = RangeStart(req.get_header_value("Range"));
        if (range && !file.ignoreRange) {
            if (*range >= file.body.size()) {
                res.status = 416;
                res.set_header("Content-Range", "bytes */" + std::to_string(file.body.size()));
                return;
            }
            start = *range;
            res.status = 206;
            res.set_header("Content-Range", "bytes " + std::to_string(start) + "-" + std::to_string(file.body.size() - 1) +
                                                "/" + std::to_string(file.body.size()));
        } else {
            res.status = 200;
        }
        auto body = std::make_shared<std::string>(file.body.substr(start));
        std::size_t limit = cut > 0 ? cut : body->size();
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [body, limit](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     if (offset >= limit) return false;  // cut: the connection closes mid-body
                                     std::size_t n = std::min({length, body->size() - offset, limit - offset});
                                     sink.write(body->data() + offset, n);
                                     return true;
                                 });
    }

    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    std::mutex m_Mutex;
    std::map<std::string, File> m_Files;
    std::vector<Logged> m_Log;
};

// Deterministic bytes that differ at every offset in a window, so a misplaced piece shows.
inline std::string PackageBytes(std::size_t size, unsigned seed = 1) {
    std::string out(size, '\0');
    std::uint32_t x = 2463534242u ^ seed;
    for (auto& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return out;
}

}  // namespace startup_testing
