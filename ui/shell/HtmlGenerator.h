// The small HTML pages of the news: a document around a head and a body, the
// page of one news item, the idle page with the product logo, and the decoder
// of character references in the texts of news feeds.
//
// Texts are UTF-8; lengths that the pages count (the description's 500
// characters) are UTF-16 code units, as the feeds' own tools count them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

class THTMLCodeGenerator {
public:
  THTMLCodeGenerator() = delete;
  // The XHTML 1.0 Transitional document type, the html element (language
  // en-US, no context menu), the head, the body and "</html>"; no line breaks.
  static std::string GenerateHTML(const std::string& AHeader, const std::string& ABody);
};

// What the page of one news item shows of it.
struct TNewsItemPageText {
  std::string Description;  // the item's description, or its content when the description is blank
  std::string Link;
  std::string Title;
};

class TNewsFeedUtils {
public:
  TNewsFeedUtils() = delete;
  // The description cut to its last blank within 500 characters (with " [&#8230;]")
  // when it is longer, the "read the full post" paragraph, every "href=" asking
  // for the window "qvxconnect".
  static std::string DescriptionPart(const TNewsItemPageText& AItem);
  // The page of one item under its page name, with the logo (Base64 PNG).
  static std::string GenerateHTML(const TNewsItemPageText& AItem, const std::string& APageName,
                                  const std::string& ALogoAsBase64);
  // The page without an item: the logo centred.
  static std::string GenerateIdlePageHTML(const std::string& ALogoAsBase64);
  // Base64 (lines of 76 characters, CR LF) of a PNG file's bytes; Exception
  // "Image is nil, encoding can not be done!" without an image.
  static std::string EncodeImageToBase64(const std::vector<std::uint8_t>* APngBytes);
};

class THTMLDecoder {
public:
  THTMLDecoder() = delete;
  // The text with "&amp;" "&lt;" "&gt;" "&quot;" "&apos;" and decimal references
  // decoded; named references of the table stay as they are. Only a text whose
  // decimal references are no characters (0, surrogates, beyond U+10FFFF) takes
  // the longer road: the table's names are decoded too and the text otherwise left.
  static std::string Decode(const std::string& AEncoded);
  // Number of named references the decoder knows (154).
  static int TableSize();
};

}  // namespace qvx
