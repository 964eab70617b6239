// The HTTP request writer, address handling and the incremental response reader.
#include "mail/core/HttpErrors.h"
#include "mail/core/HttpRequest.h"
#include "mail/core/HttpResponse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mail::EHttpProtocolError;
using mail::THttpAddress;
using mail::THttpResponseParser;

namespace {

const std::string kListResponse = "HTTP/1.1 200 OK\r\n"
                                  "Server: test\r\n"
                                  "Content-Length: 26\r\n"
                                  "\r\n"
                                  "192.0.2.1,192.0.2.2\r\n"
                                  "\r\n"
                                  "x\r\n";

THttpResponseParser ParseWhole(const std::string &bytes)
{
    THttpResponseParser parser;
    parser.Feed(bytes);
    parser.Finish();
    return parser;
}

} // namespace

TEST(HttpRequest, WritesExactlyTheRequestLines)
{
    const auto target = mail::SplitHttpAddress("http://www.example.test/dnsip/dnsip.dat");
    EXPECT_EQ(mail::BuildHttpRequest(target, "Tembrel Software Email-A-Friend", false, false),
              "GET /dnsip/dnsip.dat HTTP/1.0\r\n"
              "User-Agent: Tembrel Software Email-A-Friend\r\n"
              "Host: www.example.test\r\n"
              "\r\n");
    EXPECT_EQ(mail::BuildHttpRequest(target, "", true, false),
              "GET /dnsip/dnsip.dat HTTP/1.0\r\nPragma: no-cache\r\nHost: www.example.test\r\n\r\n");

    const auto ipv6 = mail::SplitHttpAddress("http://[::1]:8080/a?b=1");
    EXPECT_EQ(mail::BuildHttpRequest(ipv6, "A", false, true),
              "GET http://[::1]:8080/a?b=1 HTTP/1.0\r\nUser-Agent: A\r\nHost: [::1]\r\n\r\n");
}

TEST(HttpRequest, AgentCannotAddHeaders)
{
    const auto target = mail::SplitHttpAddress("http://h/");
    for (const std::string &agent : {std::string("A\r\nCookie: x"), std::string("A\nB"), std::string("A\0B", 3)})
        EXPECT_THROW(mail::BuildHttpRequest(target, agent, false, false), EHttpProtocolError)
            << agent;
}

TEST(HttpAddress, SplitsHostPortAndPath)
{
    struct Case {
        std::string address;
        THttpAddress expected;
    };
    const std::vector<Case> cases = {
        {"http://www.example.test/dnsip/dnsip.dat", {"www.example.test", "80", "/dnsip/dnsip.dat"}},
        {"HTTP://Host:8080", {"Host", "8080", "/"}},
        {"http://host:/x", {"host", "80", "/x"}},
        {"host:81/x/y", {"host", "81", "/x/y"}},
        {"http://host?q=1#frag", {"host", "80", "/?q=1"}},
        {"http://host/p?u=http://other/", {"host", "80", "/p?u=http://other/"}},
        {"http://user:secret@host/p", {"host", "80", "/p"}},
        {"http://[::1]:8000/list", {"::1", "8000", "/list"}},
        {"http://127.0.0.1:08080/", {"127.0.0.1", "8080", "/"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mail::SplitHttpAddress(c.address), c.expected) << c.address;
}

TEST(HttpAddress, RefusesWhatCannotBeFetched)
{
    for (const std::string address :
         {"", "https://host/", "ftp://host/", "http://", "http:///path", "http://host:0/",
          "http://host:65536/", "http://host:8o/", "http://host:123456/", "http://a:b:c/",
          "http://[::1/", "http://[::1]x/", "http://host/a b", "http://host/a\r\nX: y"})
        EXPECT_THROW(mail::SplitHttpAddress(address), EHttpProtocolError) << address;
}

TEST(HttpAddress, ResolvesRedirections)
{
    const THttpAddress base{"h", "8000", "/dnsip/dnsip.dat?x=1"};
    struct Case {
        std::string location;
        THttpAddress expected;
    };
    const std::vector<Case> cases = {
        {"/moved/list.dat", {"h", "8000", "/moved/list.dat"}},
        {"other.dat", {"h", "8000", "/dnsip/other.dat"}},
        {"?y=2", {"h", "8000", "/dnsip/dnsip.dat?y=2"}},
        {"//mirror:81/l", {"mirror", "81", "/l"}},
        {"http://mirror/l#top", {"mirror", "80", "/l"}},
        {"Http://mirror", {"mirror", "80", "/"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mail::ResolveRedirection(base, c.location), c.expected) << c.location;

    for (const std::string location :
         {"", "https://mirror/l", "ftp://mirror/l", "javascript:alert(1)", "file:///etc/passwd",
          "mirror:81/l", "/a b"})
        EXPECT_THROW(mail::ResolveRedirection(base, location), EHttpProtocolError) << location;
}

TEST(HttpResponse, ReadsStatusHeadersAndBodyLines)
{
    const auto parser = ParseWhole(kListResponse);
    EXPECT_EQ(parser.StatusCode, 200);
    EXPECT_EQ(parser.ReasonPhrase, "OK");
    EXPECT_EQ(parser.ContentLength, 26u);
    EXPECT_FALSE(parser.IsRedirection());
    EXPECT_EQ(parser.BodyLines, (std::vector<std::string>{"192.0.2.1,192.0.2.2", "", "x"}));

    const auto notFound = ParseWhole("HTTP/1.0 404 Not Found\nContent-Type: text/plain\n\ngone\n");
    EXPECT_EQ(notFound.StatusCode, 404);
    EXPECT_EQ(notFound.ReasonPhrase, "Not Found");
    EXPECT_EQ(notFound.BodyLines, std::vector<std::string>{"gone"});

    EXPECT_EQ(ParseWhole("HTTP/1.1 200\r\n\r\n").ReasonPhrase, "");
    EXPECT_EQ(ParseWhole("HTTP/1.1 500  Two  spaces \r\n\r\n").ReasonPhrase, " Two  spaces ");
}

TEST(HttpResponse, SplitsBodyLinesAtEveryLineEnd)
{
    const auto parser = ParseWhole("HTTP/1.0 200 OK\r\n\r\na\r\nb\nc\rd\r\r\ne");
    EXPECT_EQ(parser.BodyLines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    EXPECT_TRUE(ParseWhole("HTTP/1.0 200 OK\r\n\r\n").BodyLines.empty());
}

TEST(HttpResponse, EveryChunkingGivesTheSameResult)
{
    const auto whole = ParseWhole(kListResponse);
    for (std::size_t split = 0; split <= kListResponse.size(); ++split) {
        THttpResponseParser parser;
        parser.Feed(std::string_view(kListResponse).substr(0, split));
        parser.Feed(std::string_view(kListResponse).substr(split));
        ASSERT_TRUE(parser.Complete()) << split;
        EXPECT_EQ(parser.BodyLines, whole.BodyLines) << split;
    }
    THttpResponseParser bytewise;
    for (const char c : kListResponse)
        bytewise.Feed(std::string_view(&c, 1));
    EXPECT_TRUE(bytewise.Complete());
    EXPECT_EQ(bytewise.BodyLines, whole.BodyLines);
    EXPECT_EQ(bytewise.ReasonPhrase, "OK");
}

TEST(HttpResponse, EveryCutShortResponseIsRefusedAtClose)
{
    for (std::size_t length = 0; length < kListResponse.size(); ++length) {
        THttpResponseParser parser;
        parser.Feed(kListResponse.substr(0, length));
        EXPECT_FALSE(parser.Complete()) << length;
        EXPECT_THROW(parser.Finish(), EHttpProtocolError) << length;
    }
}

TEST(HttpResponse, ContentLengthEndsTheBody)
{
    THttpResponseParser parser;
    parser.Feed("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef");
    EXPECT_TRUE(parser.Complete());
    EXPECT_EQ(parser.BodyLines, std::vector<std::string>{"abc"});
    parser.Feed("more\n");
    EXPECT_EQ(parser.BodyLines, std::vector<std::string>{"abc"});

    THttpResponseParser empty;
    empty.Feed("HTTP/1.0 200 OK\r\ncontent-length:0\r\n\r\n");
    EXPECT_TRUE(empty.Complete());
    THttpResponseParser noContent;
    noContent.Feed("HTTP/1.0 204 No Content\r\n\r\n");
    EXPECT_TRUE(noContent.Complete());
}

TEST(HttpResponse, RedirectionNeedsA3xxStatusAndALocation)
{
    THttpResponseParser moved;
    moved.Feed("HTTP/1.0 302 Found\r\nLOCATION:  /other.dat \r\n");
    EXPECT_FALSE(moved.IsRedirection()); // not before the header is complete
    moved.Feed("\r\n");
    EXPECT_TRUE(moved.IsRedirection());
    EXPECT_EQ(moved.Location, "/other.dat");

    EXPECT_FALSE(ParseWhole("HTTP/1.0 200 OK\r\nLocation: /x\r\n\r\n").IsRedirection());
    EXPECT_FALSE(ParseWhole("HTTP/1.0 301 Moved\r\n\r\n").IsRedirection());
}

TEST(HttpResponse, RefusesMalformedResponses)
{
    const std::string longLine(THttpResponseParser::MaxHeaderLineLength + 1, 'a');
    std::string manyHeaders = "HTTP/1.0 200 OK\r\n";
    for (std::size_t i = 0; i <= THttpResponseParser::MaxHeaderLines; ++i)
        manyHeaders += "X-A: b\r\n";
    const std::vector<std::string> cases = {
        "",
        "garbage\r\n\r\n",
        "HTTP/2 200 OK\r\n\r\n",
        "HTTP/1.2 200 OK\r\n\r\n",
        "HTTP/1.0 2000 OK\r\n\r\n",
        "HTTP/1.0 20 OK\r\n\r\n",
        "HTTP/1.0 abc OK\r\n\r\n",
        "HTTP/1.0  200 OK\r\n\r\n",
        "http/1.0 200 OK\r\n\r\n",
        "HTTP/1.0 200 OK\r\nNo colon here\r\n\r\n",
        "HTTP/1.0 200 OK\r\n: empty name\r\n\r\n",
        "HTTP/1.0 200 OK\r\n folded: x\r\n\r\n",
        "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n",
        "HTTP/1.0 200 OK\r\nContent-Length: 1x\r\n\r\n",
        "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n",
        "HTTP/1.0 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc",
        "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nabc",
        "HTTP/1.0 200 OK\r\nContent-Length: 2000000\r\n\r\n",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
        "HTTP/1.0 200 OK\r\nX: " + longLine + "\r\n\r\n",
        "HTTP/1.0 200 " + longLine + "\r\n\r\n",
        manyHeaders + "\r\n",
        "HTTP/1.0 200 OK\r\n\r\n" + std::string(1024 * 1024 + 1, 'x'),
    };
    for (const auto &bytes : cases)
        EXPECT_THROW(ParseWhole(bytes), EHttpProtocolError) << bytes.substr(0, 80);
}

TEST(HttpResponse, EndlessHeaderLineIsRefusedWithoutGrowing)
{
    THttpResponseParser parser;
    parser.Feed("HTTP/1.0 200 OK\r\nX: ");
    const std::string chunk(1024, 'a');
    EXPECT_THROW(
        for (int i = 0; i < 100; ++i) parser.Feed(chunk), EHttpProtocolError);
}
