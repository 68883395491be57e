#include "exchange/beerxml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "base/cp437.h"

namespace exchange {
namespace {

// Wraps the document so that several top-level lists read as one tree; the
// tags sit on the lines of their neighbours, so line numbers stay the file's.
constexpr std::string_view kWrapOpen = "<zymo-beerxml>";
constexpr std::string_view kWrapClose = "</zymo-beerxml>";

struct ReaderFree {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

// The type is tested first, because text and comment nodes are children too and carry names of
// their own. Letter case is ignored.
bool Named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         strcasecmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Looks one level down only and takes the first match, so the NAME inside a HOP is never mistaken
// for the recipe's own.
const xmlNode* Child(const xmlNode* parent, const char* name) {
  for (const xmlNode* c = parent->children; c; c = c->next)
    if (Named(c, name)) return c;
  return nullptr;
}

// Text and CDATA, of child elements too (a note may hold markup some program
// put there); entity references are never followed.
void AppendText(const xmlNode* node, std::string& text) {
  for (const xmlNode* c = node->children; c; c = c->next) {
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
      text += reinterpret_cast<const char*>(c->content);
    else if (c->type == XML_ELEMENT_NODE)
      AppendText(c, text);
  }
}

std::string Text(const xmlNode* parent, const char* name) {
  std::string text;
  if (const xmlNode* node = Child(parent, name)) AppendText(node, text);
  return text;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string Trimmed(const xmlNode* parent, const char* name) {
  return Trim(Text(parent, name));
}

bool Flag(const xmlNode* parent, const char* name) {
  return strcasecmp(Trimmed(parent, name).c_str(), "TRUE") == 0;
}

// The whole text as a number, or nothing: from_chars reads a point whatever
// the locale, and a number followed by anything else is not one. Some
// programs write exponents ("1.05600e+00").
bool WholeNumber(const std::string& text, double* value) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, *value, std::chars_format::general);
  return ec == std::errc() && ptr == end && begin != end && std::isfinite(*value);
}

enum class Limit { kNone, kPercent };

class Numbers {
 public:
  explicit Numbers(std::vector<ValueNote>& notes) : notes_(notes) {}

  // A value that is not negative; `field` names it in the notes.
  double Read(const xmlNode* parent, const char* name, const std::string& field,
              Limit limit = Limit::kNone) {
    std::string text = Trimmed(parent, name);
    double value = 0;
    if (!Parse(text, field, &value)) return 0;
    // A program's float arithmetic gives "100.00000000000009" for 100 %.
    constexpr double kPercentSlack = 1e-9;
    if (value < 0 || (limit == Limit::kPercent && value > 100 + kPercentSlack)) {
      Note(ValueNote::Kind::kImpossible, field);
      return 0;
    }
    return limit == Limit::kPercent ? std::min(value, 100.0) : value;
  }

  // A gravity: an SG (0.9 to 2), or points (SG x 1000), or degrees Plato
  // where the value or the file's display says so, or by range (2 to 40).
  double Gravity(const xmlNode* parent, const char* name, const char* display) {
    std::string text = Trimmed(parent, name);
    std::string shown = Trimmed(parent, display);
    bool saysPlato = EndsWithPlato(text) || EndsWithPlato(shown);
    bool saysSg = !saysPlato && ContainsNoCase(shown, "sg");
    if (EndsWithPlato(text)) text = Trim(text.substr(0, text.find_last_of("0123456789.,") + 1));
    double value = 0;
    if (!Parse(text, name, &value) || value == 0) return 0;
    if (value >= 0.9 && value <= 2) return value;
    if (value > 2 && value <= 40 && !saysSg) {
      Note(ValueNote::Kind::kPlato, name);
      return std::round(GravityFromPlato(value) * 10000) / 10000;
    }
    if (value >= 900 && value <= 2000 && !saysPlato) {
      Note(ValueNote::Kind::kPoints, name);
      return value / 1000;
    }
    Note(ValueNote::Kind::kImpossible, name);
    return 0;
  }

 private:
  bool Parse(std::string text, const std::string& field, double* value) {
    *value = 0;
    if (text.empty() || text == "-") return false;
    if (WholeNumber(text, value)) return true;
    size_t comma = text.find(',');
    if (comma != std::string::npos && text.find(',', comma + 1) == std::string::npos &&
        text.find('.') == std::string::npos) {
      text[comma] = '.';
      if (WholeNumber(text, value)) {
        Note(ValueNote::Kind::kDecimalComma, field);
        return true;
      }
    }
    *value = 0;
    Note(ValueNote::Kind::kUnreadable, field);
    return false;
  }

  static bool ContainsNoCase(const std::string& text, const char* word) {
    return strcasestr(text.c_str(), word) != nullptr;
  }

  static bool EndsWithPlato(const std::string& text) {
    size_t last = text.find_last_of("0123456789");
    if (last == std::string::npos) return false;
    std::string unit = Trim(text.substr(last + 1));
    return unit == "P" || unit == "p" || unit == "\xC2\xB0P" || unit == "\xC2\xB0p" ||
           strcasecmp(unit.c_str(), "plato") == 0 || strcasecmp(unit.c_str(), "\xC2\xB0plato") == 0;
  }

  void Note(ValueNote::Kind kind, const std::string& field) { notes_.push_back({kind, field}); }

  std::vector<ValueNote>& notes_;
};

// Calls `each` for every child named `item` of the child named `list`.
template <class Each>
void ForEach(const xmlNode* parent, const char* list, const char* item, Each each) {
  // A missing list is treated like an empty one.
  const xmlNode* node = Child(parent, list);
  if (!node) return;
  for (const xmlNode* c = node->children; c; c = c->next)
    if (Named(c, item)) each(c);
}

// The lines "Category: ...", "Method: ...", "Gallons: ..." and "Weeks: ..."
// of the placeholder style's notes: the book's own fields, which the style,
// the type and the recipe lines cannot carry as they are (an empty category,
// "All grain", a gallons field the text's batch line does not match).
void ReadPlaceholder(const std::string& notes, Recipe& r) {
  double weeks = -1;
  size_t start = 0;
  while (start < notes.size()) {
    size_t end = notes.find('\n', start);
    if (end == std::string::npos) end = notes.size();
    std::string line = notes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Category: ", 0) == 0 || line == "Category:")
      r.styleName = r.styleCategory = Trim(line.substr(9));
    else if (line.rfind("Method: ", 0) == 0 || line == "Method:")
      r.type = Trim(line.substr(7));
    else if (line.rfind("Gallons: ", 0) == 0)
      WholeNumber(Trim(line.substr(9)), &r.bookGallons);
    else if (line.rfind("Weeks: ", 0) == 0 && WholeNumber(Trim(line.substr(7)), &weeks))
      r.bookWeeks = static_cast<int>(weeks);
    start = end + 1;
  }
}

Recipe ReadRecipe(const xmlNode* node) {
  Recipe r;
  Numbers number(r.readNotes);
  r.name = Trimmed(node, "NAME");
  r.type = Trimmed(node, "TYPE");
  r.brewer = Trimmed(node, "BREWER");
  if (const xmlNode* style = Child(node, "STYLE")) {
    r.styleName = Trimmed(style, "NAME");
    r.styleCategory = Trimmed(style, "CATEGORY");
    r.styleGuide = Trimmed(style, "STYLE_GUIDE");
    r.styleNumber = Trimmed(style, "CATEGORY_NUMBER") + Trimmed(style, "STYLE_LETTER");
    if (r.styleGuide == kPlaceholderStyleGuide) {
      r.stylePlaceholder = true;
      ReadPlaceholder(Text(style, "NOTES"), r);
    }
  }
  r.batchSizeL = number.Read(node, "BATCH_SIZE", "BATCH_SIZE");
  r.boilSizeL = number.Read(node, "BOIL_SIZE", "BOIL_SIZE");
  r.boilTimeMin = number.Read(node, "BOIL_TIME", "BOIL_TIME");
  r.efficiencyPercent = number.Read(node, "EFFICIENCY", "EFFICIENCY", Limit::kPercent);
  r.og = number.Gravity(node, "OG", "DISPLAY_OG");
  r.fg = number.Gravity(node, "FG", "DISPLAY_FG");
  r.ageDays = number.Read(node, "AGE", "AGE");
  r.tasteNotes = Trim(Text(node, "TASTE_NOTES"));
  r.notes = Text(node, "NOTES");
  ForEach(node, "FERMENTABLES", "FERMENTABLE", [&](const xmlNode* n) {
    Fermentable f;
    f.name = Trimmed(n, "NAME");
    f.type = Trimmed(n, "TYPE");
    f.amountKg = number.Read(n, "AMOUNT", "FERMENTABLE AMOUNT");
    f.yieldPercent = number.Read(n, "YIELD", "FERMENTABLE YIELD", Limit::kPercent);
    f.colorSrm = number.Read(n, "COLOR", "FERMENTABLE COLOR");
    r.fermentables.push_back(std::move(f));
  });
  ForEach(node, "HOPS", "HOP", [&](const xmlNode* n) {
    Hop h;
    h.name = Trimmed(n, "NAME");
    h.use = Trimmed(n, "USE");
    h.form = Trimmed(n, "FORM");
    h.alphaPercent = number.Read(n, "ALPHA", "HOP ALPHA", Limit::kPercent);
    h.amountKg = number.Read(n, "AMOUNT", "HOP AMOUNT");
    h.timeMin = number.Read(n, "TIME", "HOP TIME");
    r.hops.push_back(std::move(h));
  });
  ForEach(node, "YEASTS", "YEAST", [&](const xmlNode* n) {
    Yeast y;
    y.name = Trimmed(n, "NAME");
    y.type = Trimmed(n, "TYPE");
    y.form = Trimmed(n, "FORM");
    y.laboratory = Trimmed(n, "LABORATORY");
    y.productId = Trimmed(n, "PRODUCT_ID");
    y.amount = number.Read(n, "AMOUNT", "YEAST AMOUNT");
    y.amountIsWeight = Flag(n, "AMOUNT_IS_WEIGHT");
    y.attenuationPercent = number.Read(n, "ATTENUATION", "YEAST ATTENUATION", Limit::kPercent);
    r.yeasts.push_back(std::move(y));
  });
  ForEach(node, "MISCS", "MISC", [&](const xmlNode* n) {
    Misc m;
    m.name = Trimmed(n, "NAME");
    m.type = Trimmed(n, "TYPE");
    m.use = Trimmed(n, "USE");
    m.amount = number.Read(n, "AMOUNT", "MISC AMOUNT");
    m.amountIsWeight = Flag(n, "AMOUNT_IS_WEIGHT");
    m.timeMin = number.Read(n, "TIME", "MISC TIME");
    r.miscs.push_back(std::move(m));
  });
  if (const xmlNode* mash = Child(node, "MASH")) {
    ForEach(mash, "MASH_STEPS", "MASH_STEP", [&](const xmlNode* n) {
      MashStep s;
      s.name = Trimmed(n, "NAME");
      s.type = Trimmed(n, "TYPE");
      s.stepTempC = number.Read(n, "STEP_TEMP", "MASH_STEP STEP_TEMP");
      s.stepTimeMin = number.Read(n, "STEP_TIME", "MASH_STEP STEP_TIME");
      r.mashSteps.push_back(std::move(s));
    });
  }
  return r;
}

// The first error the parser raises is where the file went wrong; the ones
// after it follow from it ("Premature end of data" at the end of the file
// after a bare '&' on line 4).
struct FirstError {
  bool seen = false;
  std::string message;
  int line = 0;
  int column = 0;
};

void NoteFirstError(void* data, xmlErrorPtr error) {
  auto* first = static_cast<FirstError*>(data);
  if (first->seen || error == nullptr || error->level < XML_ERR_ERROR) return;
  first->seen = true;
  if (error->message) first->message = error->message;
  first->line = error->line;
  first->column = error->int2;
}

// Entities can only be declared in the document type before the first
// element (no external subset is loaded). Asking the reader for its document
// instead would make it keep every node of the file to the end.
bool DeclaresEntities(std::string_view bytes, size_t prologEnd, bool utf16) {
  if (!utf16) return bytes.substr(0, prologEnd).find("<!ENTITY") != std::string_view::npos;
  static constexpr char kLittle[] = "<\0!\0E\0N\0T\0I\0T\0Y\0";
  static constexpr char kBig[] = "\0<\0!\0E\0N\0T\0I\0T\0Y";
  return bytes.find(std::string_view(kLittle, sizeof kLittle - 1)) != std::string_view::npos ||
         bytes.find(std::string_view(kBig, sizeof kBig - 1)) != std::string_view::npos;
}

bool StartsWith(std::string_view text, size_t at, std::string_view prefix) {
  return text.substr(at, prefix.size()) == prefix;
}

// Where the first element starts: after a BOM, the declaration, comments,
// processing instructions and a document type.
size_t PrologEnd(std::string_view bytes) {
  size_t at = StartsWith(bytes, 0, "\xEF\xBB\xBF") ? 3 : 0;
  while (at < bytes.size()) {
    if (std::strchr(" \t\r\n", bytes[at])) {
      ++at;
    } else if (StartsWith(bytes, at, "<?")) {
      size_t end = bytes.find("?>", at);
      if (end == std::string_view::npos) return at;
      at = end + 2;
    } else if (StartsWith(bytes, at, "<!--")) {
      size_t end = bytes.find("-->", at);
      if (end == std::string_view::npos) return at;
      at = end + 3;
    } else if (StartsWith(bytes, at, "<!")) {
      int depth = 0;
      size_t i = at;
      for (; i < bytes.size(); ++i) {
        if (bytes[i] == '[') ++depth;
        if (bytes[i] == ']') --depth;
        if (bytes[i] == '>' && depth <= 0) break;
      }
      if (i >= bytes.size()) return at;
      at = i + 1;
    } else {
      break;
    }
  }
  return at;
}

// Whether the bytes are meant as UTF-8: no declaration of another encoding
// and no UTF-16 byte order mark.
bool MeantAsUtf8(std::string_view bytes, size_t prologEnd) {
  if (StartsWith(bytes, 0, "\xFF\xFE") || StartsWith(bytes, 0, "\xFE\xFF")) return false;
  std::string_view prolog = bytes.substr(0, prologEnd);
  if (!StartsWith(prolog, prolog.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0, "<?xml")) return true;
  size_t declEnd = prolog.find("?>");
  std::string decl(prolog.substr(0, declEnd));
  size_t enc = decl.find("encoding");
  if (enc == std::string::npos) return true;
  size_t quote = decl.find_first_of("\"'", enc);
  if (quote == std::string::npos) return true;
  size_t close = decl.find(decl[quote], quote + 1);
  std::string name = decl.substr(quote + 1, close - quote - 1);
  return strcasecmp(name.c_str(), "UTF-8") == 0 || strcasecmp(name.c_str(), "UTF8") == 0;
}

// Offsets of the bytes that are not part of a well-formed UTF-8 sequence.
std::vector<size_t> InvalidUtf8(std::string_view bytes) {
  std::vector<size_t> bad;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
    } else if (size_t length = base::Utf8SequenceLength(bytes.substr(i))) {
      i += length;
    } else {
      bad.push_back(i++);
    }
  }
  return bad;
}

bool RecipeTagAt(std::string_view bytes, size_t at, bool closing) {
  std::string_view tag = closing ? "</recipe" : "<recipe";
  if (at + tag.size() >= bytes.size()) return false;
  if (strncasecmp(bytes.data() + at, tag.data(), tag.size()) != 0) return false;
  char next = bytes[at + tag.size()];
  return next == '>' || next == '/' || std::strchr(" \t\r\n", next);
}

// The ordinals (0-based, in document order) of the RECIPE elements that hold
// one of the `bad` bytes, found by their tags in the bytes.
std::set<int> RecipesHolding(std::string_view bytes, const std::vector<size_t>& bad) {
  std::set<int> holding;
  if (bad.empty()) return holding;
  int ordinal = -1;
  bool inside = false;
  size_t next = 0;
  for (size_t i = 0; i < bytes.size() && next < bad.size(); ++i) {
    if (i == bad[next]) {
      if (inside) holding.insert(ordinal);
      ++next;
    }
    if (bytes[i] != '<') continue;
    if (RecipeTagAt(bytes, i, false)) {
      ++ordinal;
      inside = true;
    } else if (RecipeTagAt(bytes, i, true)) {
      inside = false;
    }
  }
  return holding;
}

// The document as the parser reads it: the file with the wrapper around its
// elements and each byte that is not UTF-8 given as '?', handed out in the
// pieces the parser asks for, so the file is never copied whole.
class Source {
 public:
  Source(std::string_view bytes, size_t prologEnd, bool wrap, std::vector<size_t> bad)
      : bad_(std::move(bad)) {
    parts_.push_back(bytes.substr(0, wrap ? prologEnd : bytes.size()));
    if (wrap) {
      parts_.push_back(kWrapOpen);
      parts_.push_back(bytes.substr(prologEnd));
      parts_.push_back(kWrapClose);
    }
    fileStart_ = bytes.data();
  }

  static int Read(void* context, char* buffer, int length) {
    return static_cast<Source*>(context)->Next(buffer, static_cast<size_t>(length));
  }
  static int Close(void*) { return 0; }

 private:
  int Next(char* buffer, size_t length) {
    size_t given = 0;
    while (given < length && part_ < parts_.size()) {
      std::string_view part = parts_[part_];
      size_t n = std::min(length - given, part.size() - offset_);
      std::memcpy(buffer + given, part.data() + offset_, n);
      if (!bad_.empty() && (part.data() >= fileStart_ && part.data() < fileStart_ + FileSize())) {
        size_t from = static_cast<size_t>(part.data() - fileStart_) + offset_;
        auto it = std::lower_bound(bad_.begin(), bad_.end(), from);
        for (; it != bad_.end() && *it < from + n; ++it) buffer[given + (*it - from)] = '?';
      }
      given += n;
      offset_ += n;
      if (offset_ == part.size()) {
        ++part_;
        offset_ = 0;
      }
    }
    return static_cast<int>(given);
  }

  size_t FileSize() const {
    // The file's parts are the first and, when wrapped, the third.
    const std::string_view& last = parts_.size() > 2 ? parts_[2] : parts_[0];
    return static_cast<size_t>(last.data() + last.size() - fileStart_);
  }

  std::vector<std::string_view> parts_;
  std::vector<size_t> bad_;
  const char* fileStart_ = nullptr;
  size_t part_ = 0;
  size_t offset_ = 0;
};

std::string Lower(const xmlChar* name) {
  std::string text = name ? reinterpret_cast<const char*>(name) : "";
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

}  // namespace

double GravityFromPlato(double plato) {
  return 1 + plato / (258.6 - 0.8796 * plato);
}

BeerXmlReadResult ReadBeerXml(std::string_view bytes) {
  BeerXmlReadResult result;
  size_t prologEnd = PrologEnd(bytes);
  bool utf8 = MeantAsUtf8(bytes, prologEnd);
  // A UTF-16 file would need the wrapper in UTF-16: it is read as it is.
  const bool utf16 = StartsWith(bytes, 0, "\xFF\xFE") || StartsWith(bytes, 0, "\xFE\xFF");
  bool wrap = !utf16;
  if (DeclaresEntities(bytes, prologEnd, utf16)) {
    result.error = "The file declares entities of its own, which BeerXML files do not use.";
    return result;
  }
  std::vector<size_t> bad = utf8 ? InvalidUtf8(bytes) : std::vector<size_t>();
  std::set<int> badRecipes = RecipesHolding(bytes, bad);
  Source source(bytes, prologEnd, wrap, std::move(bad));
  // No NOENT (entities stay references), no DTDLOAD, no network: the file
  // alone decides nothing beyond its own text.
  constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  std::unique_ptr<xmlTextReader, ReaderFree> reader(
      xmlReaderForIO(Source::Read, Source::Close, &source, nullptr, nullptr, kOptions));
  if (!reader) {
    result.error = "Not enough memory to read the file.";
    return result;
  }
  // The reader's own handler, not the library's global one: readers side by
  // side keep their errors apart.
  FirstError first;
  xmlTextReaderSetStructuredErrorHandler(reader.get(), NoteFirstError, &first);
  const int rootDepth = wrap ? 1 : 0;
  std::vector<std::string> path;  // element names, lower case, by depth
  bool anyElement = false;
  int ordinal = -1;
  int rc = xmlTextReaderRead(reader.get());
  while (rc == 1) {
    if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) {
      rc = xmlTextReaderRead(reader.get());
      continue;
    }
    int depth = xmlTextReaderDepth(reader.get());
    if (depth >= rootDepth) anyElement = true;
    std::string name = Lower(xmlTextReaderConstLocalName(reader.get()));
    path.resize(static_cast<size_t>(depth));
    bool isRecipe = name == "recipe";
    if (isRecipe) ++ordinal;
    bool wanted = isRecipe && (depth == rootDepth || (depth > 0 && path.back() == "recipes"));
    if (wanted) {
      const xmlNode* node = xmlTextReaderExpand(reader.get());
      if (!node) break;
      Recipe recipe = ReadRecipe(node);
      if (badRecipes.contains(ordinal))
        result.refused.push_back(recipe.name.empty() ? "recipe " + std::to_string(ordinal + 1)
                                                     : recipe.name);
      else
        result.recipes.push_back(std::move(recipe));
      rc = xmlTextReaderNext(reader.get());
      continue;
    }
    if (isRecipe) {
      rc = xmlTextReaderNext(reader.get());
      continue;
    }
    if (!xmlTextReaderIsEmptyElement(reader.get())) path.push_back(name);
    rc = xmlTextReaderRead(reader.get());
  }
  if (rc != 0 || first.seen) {
    std::vector<std::string> refused = std::move(result.refused);
    result = {};
    result.error = !first.message.empty() ? first.message : "The file is not XML.";
    while (!result.error.empty() && (result.error.back() == '\n' || result.error.back() == ' '))
      result.error.pop_back();
    result.line = first.line;
    result.column = first.column;
    (void)refused;
    return result;
  }
  if (!anyElement) {
    result.error = "The file holds no XML element.";
    result.line = bytes.empty() ? 0 : 1;
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace exchange
