// The HTTP request writer, address handling and the incremental response reader.
#include "mail/core/HttpErrors.h"
#include "mail/core/HttpRequest.h"
#include "mail/core/HttpResponse.h"

#include <gtest/gtest.h>

using mail::EHttpProtocolError;
using mail::THttpAddress;
using mail::THttpResponseParser;
using Lines = std::vector<std::string>;

namespace {

// An interim answer first: its header must not count for the real one.
const std::string kResponse = "HTTP/1.1 100 Continue\r\nContent-Length: 1\r\n\r\n"
                              "HTTP/1.1 200 OK\r\nServer: t\r\nContent-Length: 26\r\n\r\n"
                              "127.0.2.1,127.0.2.2\r\n\r\nx\r\n";

THttpResponseParser ParseWhole(const std::string &bytes)
{
    THttpResponseParser parser;
    parser.Feed(bytes);
    parser.Finish();
    return parser;
}

} // namespace

// The plain request is checked on the wire by the client's tests.
TEST(HttpAddress, SplitsAddressesAndRedirectionsOrRefuses)
{
    EXPECT_EQ(mail::BuildHttpRequest(mail::SplitHttpAddress("[::1]:8080/a?b"), "", true, true),
              "GET http://[::1]:8080/a?b HTTP/1.0\r\nPragma: no-cache\r\nHost: [::1]\r\n\r\n");
    EXPECT_THROW(mail::BuildHttpRequest(mail::SplitHttpAddress("h/"), "A\r\nCookie: x", false, false), EHttpProtocolError);
    const std::vector<std::pair<std::string, THttpAddress>> good = {
        {"HTTP://Host:08080", {"Host", "8080", "/"}},
        {"http://user:secret@host:/p?q=http://y/#frag", {"host", "80", "/p?q=http://y/"}},
        {"http://[::1]:8000/list", {"::1", "8000", "/list"}}};
    for (const auto &[address, expected] : good)
        EXPECT_EQ(mail::SplitHttpAddress(address), expected) << address;
    for (const std::string address : {"", "https://host/", "http:///p", "http://host:0/", "http://host:65536/",
                                      "http://host:8o/", "http://a:b:c/", "http://[::1/", "http://host/a b"})
        EXPECT_THROW(mail::SplitHttpAddress(address), EHttpProtocolError) << address;

    const THttpAddress base{"h", "8000", "/dnsip/dnsip.dat?x=1"};
    const std::vector<std::pair<std::string, THttpAddress>> moved = {
        {"/moved/list.dat", {"h", "8000", "/moved/list.dat"}}, {"other.dat", {"h", "8000", "/dnsip/other.dat"}},
        {"?y=2", {"h", "8000", "/dnsip/dnsip.dat?y=2"}}, {"//mirror:81/l", {"mirror", "81", "/l"}}};
    for (const auto &[location, expected] : moved)
        EXPECT_EQ(mail::ResolveRedirection(base, location), expected) << location;
    for (const std::string location : {"", "https://mirror/l", "javascript:alert(1)", "/a b"})
        EXPECT_THROW(mail::ResolveRedirection(base, location), EHttpProtocolError) << location;
}

// Content-Length ends the body; any line end ends a line; a Location on a 200 is no redirection.
TEST(HttpResponse, ReadsStatusHeadersAndBodyLines)
{
    EXPECT_EQ(ParseWhole(kResponse).BodyLines, (Lines{"127.0.2.1,127.0.2.2", "", "x"}));
    EXPECT_EQ(ParseWhole("HTTP/1.0 200 OK\r\ncontent-length:3\r\n\r\nabcdef").BodyLines, Lines{"abc"});
    EXPECT_EQ(ParseWhole("HTTP/1.0 404 Not Found\n\na\r\nb\nc\rd\r\r\ne").BodyLines, (Lines{"a", "b", "c", "d", "", "e"}));
    THttpResponseParser moved;
    moved.Feed("HTTP/1.0 302 Found\r\nLOCATION:  /other.dat \r\n\r\n");
    EXPECT_EQ(moved.IsRedirection() ? moved.Location : "", "/other.dat");
    EXPECT_FALSE(ParseWhole("HTTP/1.0 200 OK\r\nLocation: /x\r\n\r\n").IsRedirection());
    for (std::size_t cut : {std::size_t(30), kResponse.size() - 1}) // in a header, in the body
        EXPECT_THROW(ParseWhole(kResponse.substr(0, cut)), EHttpProtocolError) << cut;
}

TEST(HttpResponse, RefusesMalformedAndOversizedResponses)
{
    const std::string longLine(THttpResponseParser::MaxHeaderLineLength + 1, 'a');
    std::string manyHeaders = "HTTP/1.0 200 OK\r\n";
    std::string manyInterims;
    for (std::size_t i = 0; i <= THttpResponseParser::MaxHeaderLines; ++i) {
        manyHeaders += "X-A: b\r\n";
        manyInterims += "HTTP/1.1 100 Continue\r\n\r\n";
    }
    const std::string ok = "HTTP/1.0 200 OK\r\n";
    for (const std::string &bytes :
         {std::string("garbage\r\n\r\n"), std::string("HTTP/1.0 2000 OK\r\n\r\n"), std::string("HTTP/1.0 2x0 OK\r\n\r\n"),
          ok + "No colon\r\n\r\n", ok + " folded: x\r\n\r\n", ok + "Content-Length: 99999999999999999999\r\n\r\n",
          ok + "Content-Length: 2\r\nContent-Length: 3\r\n\r\nabc", ok + "Content-Length: 2000000\r\n\r\n",
          ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", ok + "X: " + longLine + "\r\n\r\n",
          manyHeaders + "\r\n", manyInterims, ok + "\r\n" + std::string(1024 * 1024 + 1, 'x')})
        EXPECT_THROW(ParseWhole(bytes), EHttpProtocolError) << bytes.substr(0, 60);
}
