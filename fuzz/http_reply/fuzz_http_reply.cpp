// A raw HTTP reply (status line, headers, body) handed to the download handlers the way the
// transfer hands it over: the resumable file download with part of the file on disk, the
// whole-file download and the in-memory buffer.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/web/DownloadHandlerAppendFile.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/DownloadHandlerFile.h"
#include "engine/web/HttpHeaders.h"
#include "support/FuzzSupport.h"

namespace {

using namespace engine::web;

// Parses the input into a status, headers and body, then feeds that one reply to three download
// handlers in turn. Split does the parsing with Trim cleaning each line, and Deliver plays the
// transfer's part: response first, then body pieces, then a single Finish. The body is a view into
// the fuzzer's input, so a Reply must not outlive that input.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

struct Reply {
    long status = 0;
    HttpHeaders headers;
    // -1 stands for no usable length.
    std::int64_t contentLength = -1;
    std::string_view body;
};

Reply Split(std::string_view text) {
    Reply reply;
    std::size_t end = text.find("\r\n\r\n");
    // Without a blank line the whole text is head and the body is empty. In "HTTP/1.1 200
    // OK\r\n\r\nhi" the head ends at 15 and the body starts at 19.
    std::size_t bodyStart = end == std::string_view::npos ? text.size() : end + 4;
    std::string_view head = text.substr(0, std::min(end, text.size()));
    reply.body = text.substr(bodyStart);
    bool first = true;
    while (!head.empty()) {
        std::size_t eol = head.find('\n');
        std::string_view line = Trim(head.substr(0, eol));
        head = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 1);
        if (first) {
            first = false;
            std::size_t space = line.find(' ');
            if (space != std::string_view::npos) {
                // Takes at most three characters after the first space, so "HTTP/1.1 206 Partial"
                // gives 206. Text that does not start with a number leaves the status at 0.
                std::string_view code = line.substr(space + 1, 3);
                std::from_chars(code.data(), code.data() + code.size(), reply.status);
            }
            continue;
        }
        std::size_t colon = line.find(':');
        // Lines without a colon or with an empty name are skipped, and parsing carries on with the
        // next line.
        if (colon == std::string_view::npos || colon == 0) continue;
        reply.headers.Add(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
    // As the transfer library reads it: a whole non-negative 64-bit number, else none.
    std::string_view length = reply.headers.Get("Content-Length");
    std::int64_t value = -1;
    auto [ptr, ec] = std::from_chars(length.data(), length.data() + length.size(), value);
    // "12a" fails because parsing stops before the end, and "-5" because it is negative; both
    // leave the length at -1.
    if (ec == std::errc() && ptr == length.data() + length.size() && value >= 0) reply.contentLength = value;
    return reply;
}

// Calls Finish exactly once on either path. A handler that refuses the response gets no data.
void Deliver(DownloadHandler& handler, const Reply& reply) {
    ResponseInfo info{reply.status, reply.contentLength, &reply.headers};
    if (!handler.ReceiveResponse(info)) {
        handler.Finish(false);
        return;
    }
    bool ok = true;
    // A 2,500-byte body arrives as pieces of 1024, 1024 and 452, and an empty one as no call at
    // all. The first refused piece stops the delivery.
    for (std::size_t at = 0; ok && at < reply.body.size(); at += 1024) {
        std::string_view piece = reply.body.substr(at, 1024);
        ok = handler.ReceiveData(std::as_bytes(std::span(piece.data(), piece.size())));
    }
    // A body received in full still finishes as failed when the status is an error.
    handler.Finish(ok && !info.IsErrorStatus());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    Reply reply = Split(fuzz::Text(data, size));
    auto folder = engine::Application::persistentDataPath() / "Download";
    {
        // Rewritten for every input, so each run resumes from the same seven bytes whatever the
        // last one left behind.
        fuzz::WriteFile(folder / "package.part", "partial");
        DownloadHandlerAppendFile append(folder / "package.part");
        Deliver(append, reply);
    }
    {
        DownloadHandlerFile file(folder / "whole.bin");
        Deliver(file, reply);
    }
    DownloadHandlerBuffer buffer;
    Deliver(buffer, reply);
    return 0;
}
