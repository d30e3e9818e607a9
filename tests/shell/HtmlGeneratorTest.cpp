// The news pages' HTML and the decoding of character references.
#include <gtest/gtest.h>

#include <string>

#include "ui/shell/HtmlGenerator.h"

namespace qvx::html_generator_test {

const std::string kParagraph =
    "<p>To read the full post click here: <a rel=\"nofollow\" target=\"qvxconnect\" "
    "href=\"https://x.test/p\">T</a></p>";

TEST(HtmlGeneratorTest, LongDescriptionsAreCutAtTheirLastBlank) {
  const auto part = [](std::string ADescription) {
    return TNewsFeedUtils::DescriptionPart({std::move(ADescription), "https://x.test/p", "T"});
  };
  // 501 characters, the last blank at position 480 (1-based): the first 479 stay.
  std::string description = std::string(479, 'a') + " " + std::string(21, 'b');
  ASSERT_EQ(description.size(), 501u);
  EXPECT_EQ(part(description), std::string(479, 'a') + " [&#8230;]" + kParagraph);
  // Exactly 500 characters: not cut.
  EXPECT_EQ(part(std::string(500, 'c')), std::string(500, 'c') + kParagraph);
  // More than 500 without a blank: nothing is left of it.
  EXPECT_EQ(part(std::string(600, 'd')), " [&#8230;]" + kParagraph);
  // Characters count as UTF-16 units: 250 two-byte letters are 250 characters, not cut.
  std::string accents;
  for (int i = 0; i < 250; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(part(accents), accents + kParagraph);
  // 300 letters beyond the BMP are 600 units; the blank within the first 500 units decides.
  std::string emoji = "x ";
  for (int i = 0; i < 300; ++i) emoji += "\xF0\x9F\x98\x80";
  EXPECT_EQ(part(emoji), "x [&#8230;]" + kParagraph);
}

TEST(HtmlGeneratorTest, OnlyLowerCaseHrefGetsTheTarget) {
  const std::string part = TNewsFeedUtils::DescriptionPart(
      {"<a HREF=\"https://a.test\">A</a> <a href=\"https://b.test\">B</a>", "https://x.test/p", "T"});
  EXPECT_EQ(part,
            "<a HREF=\"https://a.test\">A</a> <a target=\"qvxconnect\" href=\"https://b.test\">B</a>" + kParagraph);
}

TEST(HtmlGeneratorTest, PagesAreWholeDocumentsWithoutLineBreaks) {
  const std::string document = THTMLCodeGenerator::GenerateHTML("<head></head>", "<body></body>");
  EXPECT_EQ(document,
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"><html lang=\"en-US\" xml:lang=\"en-US\" "
            "xmlns=\"http://www.w3.org/1999/xhtml\" oncontextmenu=\"return false;\"><head></head><body></body></html>");

  const std::string page = TNewsFeedUtils::GenerateHTML({"Text", "https://x.test/p", "T"}, "News", "AAAA");
  EXPECT_EQ(page.find('\n'), std::string::npos);
  const std::string body = page.substr(page.find("</head>") + 7);
  EXPECT_EQ(body,
            "<body class=\"News\"><div id=\"body\"><div id=\"logo_holder\"><img src=\"data:image/png;base64,AAAA\" "
            "/></div><div id=\"title\"><h1>News</h1></div><div id=\"page_title\"><h1>T</h1></div>Text" +
                kParagraph + "</div><div id=\"footer\"></div></body></html>");
  EXPECT_NE(page.find("<head><style>body {padding: 0px 20px 0px 20px;"), std::string::npos);

  const std::string idle = TNewsFeedUtils::GenerateIdlePageHTML("LOGO");
  EXPECT_NE(idle.find("<head><style>html, body {height: 90%;background-image: url('data:image/png;base64, "
                      "LOGO');background-repeat: no-repeat;background-attachment: fixed;background-position: center; "
                      "}</style></head><body></body></html>"),
            std::string::npos);

  EXPECT_THROW(TNewsFeedUtils::EncodeImageToBase64(nullptr), Exception);
  const std::vector<std::uint8_t> png(100, 0x89);
  const std::string base64 = TNewsFeedUtils::EncodeImageToBase64(&png);
  EXPECT_EQ(base64.size(), 138u);
  EXPECT_EQ(base64.substr(76, 2), "\r\n");
}

TEST(HtmlGeneratorTest, DecodingTakesTheStandardStepFirst) {
  struct Case {
    const char* Encoded;
    const char* Decoded;
  };
  const Case cases[] = {
      {"Caf&#233; &amp; bar", "Caf\xC3\xA9 & bar"},
      {"&copy; 2024", "&copy; 2024"},  // the standard step succeeds and keeps named references
      {"&lt;b&gt; &quot;q&quot; &apos;", "<b> \"q\" '"},
      {"&#128512;", "\xF0\x9F\x98\x80"},
      {"&#x41; &#; &# 1; &amp", "&#x41; &#; &# 1; &amp"},
      {"", ""},
      // A reference that names no character: the table's names are decoded, the rest stays.
      {"&#0; &copy; &EURO; &nbsp;.", "&#0; \xC2\xA9 \xE2\x82\xAC  ."},
      {"&#55296; &Alpha; &alpha;", "&#55296; \xCE\x91 \xCE\xB1"},
  };
  for (const Case& c : cases) EXPECT_EQ(THTMLDecoder::Decode(c.Encoded), c.Decoded) << c.Encoded;
}

TEST(HtmlGeneratorTest, TheTableHoldsTheNamedReferences) {
  EXPECT_EQ(THTMLDecoder::TableSize(), 154);
  struct Case {
    const char* Name;
    const char* Char;
  };
  // Decoded on the long road (a bad reference in front), so the table answers.
  const Case cases[] = {{"&nbsp;", " "},
                        {"&iexcl;", "\xC2\xA1"},
                        {"&yuml;", "\xC3\xBF"},
                        {"&atilde;", "\xC3\xA3"},
                        {"&acirc;", "\xC3\x82"} /* no entry of its own: &Acirc; matches it */,
                        {"&par;", "\xE2\x88\xA5"},
                        {"&apos;", "'"},
                        {"&Rho;", "\xCE\xA1"},
                        {"&Sigma;", "\xCE\xA3"},
                        {"&Omega;", "\xCE\xA9"},
                        {"&sigma;", "\xCF\x83"},
                        {"&omega;", "\xCF\x89"},
                        {"&sigmaf;", "&sigmaf;"},
                        {"&sdot;", "\xE2\x8B\x85"}};
  for (const Case& c : cases)
    EXPECT_EQ(THTMLDecoder::Decode(std::string("&#0;") + c.Name), std::string("&#0;") + c.Char) << c.Name;
}

}  // namespace qvx::html_generator_test
