#include "exchange/beerxml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <strings.h>

#include <charconv>
#include <memory>

namespace exchange {
namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct CtxtFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

bool Named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         strcasecmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const xmlNode* Child(const xmlNode* parent, const char* name) {
  for (const xmlNode* c = parent->children; c; c = c->next)
    if (Named(c, name)) return c;
  return nullptr;
}

// Only text and CDATA children count: entity references are never followed.
std::string Text(const xmlNode* parent, const char* name) {
  const xmlNode* node = Child(parent, name);
  std::string text;
  if (!node) return text;
  for (const xmlNode* c = node->children; c; c = c->next)
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
      text += reinterpret_cast<const char*>(c->content);
  return text;
}

std::string Trimmed(const xmlNode* parent, const char* name) {
  std::string text = Text(parent, name);
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The format writes numbers with a point whatever the country; from_chars
// reads them so, whatever the locale.
double Number(const xmlNode* parent, const char* name) {
  std::string text = Trimmed(parent, name);
  double value = 0;
  const char* begin = text.data();
  if (!text.empty() && text[0] == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), value);
  (void)ptr;
  return ec == std::errc() ? value : 0;
}

bool Flag(const xmlNode* parent, const char* name) {
  return strcasecmp(Trimmed(parent, name).c_str(), "TRUE") == 0;
}

// Calls `each` for every child named `item` of the child named `list`.
template <class Each>
void ForEach(const xmlNode* parent, const char* list, const char* item, Each each) {
  const xmlNode* node = Child(parent, list);
  if (!node) return;
  for (const xmlNode* c = node->children; c; c = c->next)
    if (Named(c, item)) each(c);
}

BeerXmlRecipe ReadRecipe(const xmlNode* node) {
  BeerXmlRecipe r;
  r.name = Trimmed(node, "NAME");
  r.type = Trimmed(node, "TYPE");
  if (const xmlNode* style = Child(node, "STYLE")) {
    r.styleName = Trimmed(style, "NAME");
    r.styleCategory = Trimmed(style, "CATEGORY");
    r.styleGuide = Trimmed(style, "STYLE_GUIDE");
    r.styleNumber = Trimmed(style, "CATEGORY_NUMBER") + Trimmed(style, "STYLE_LETTER");
  }
  r.batchSizeL = Number(node, "BATCH_SIZE");
  r.og = Number(node, "OG");
  r.fg = Number(node, "FG");
  r.ageDays = Number(node, "AGE");
  r.notes = Text(node, "NOTES");
  ForEach(node, "FERMENTABLES", "FERMENTABLE", [&](const xmlNode* n) {
    r.fermentables.push_back(
        {Trimmed(n, "NAME"), Trimmed(n, "TYPE"), Number(n, "AMOUNT"), Number(n, "COLOR")});
  });
  ForEach(node, "HOPS", "HOP", [&](const xmlNode* n) {
    r.hops.push_back({Trimmed(n, "NAME"), Trimmed(n, "USE"), Number(n, "ALPHA"),
                      Number(n, "AMOUNT"), Number(n, "TIME")});
  });
  ForEach(node, "YEASTS", "YEAST", [&](const xmlNode* n) {
    r.yeasts.push_back({Trimmed(n, "NAME"), Trimmed(n, "TYPE"), Trimmed(n, "FORM"),
                        Trimmed(n, "LABORATORY"), Trimmed(n, "PRODUCT_ID")});
  });
  ForEach(node, "MISCS", "MISC", [&](const xmlNode* n) {
    r.miscs.push_back({Trimmed(n, "NAME"), Trimmed(n, "USE"), Number(n, "AMOUNT"),
                       Flag(n, "AMOUNT_IS_WEIGHT"), Number(n, "TIME")});
  });
  if (const xmlNode* mash = Child(node, "MASH")) {
    ForEach(mash, "MASH_STEPS", "MASH_STEP", [&](const xmlNode* n) {
      r.mashSteps.push_back(
          {Trimmed(n, "NAME"), Trimmed(n, "TYPE"), Number(n, "STEP_TEMP"), Number(n, "STEP_TIME")});
    });
  }
  return r;
}

void ReadRecipes(const xmlNode* list, std::vector<BeerXmlRecipe>& out) {
  for (const xmlNode* c = list->children; c; c = c->next)
    if (Named(c, "RECIPE")) out.push_back(ReadRecipe(c));
}

// The first error the parser raises is where the file went wrong; the ones
// after it follow from it ("Premature end of data" at the end of the file
// after a bare '&' on line 4), and the context keeps only the last.
struct FirstError {
  bool seen = false;
  std::string message;
  int line = 0;
  int column = 0;
};

void Note(FirstError& first, const xmlError* error) {
  if (first.seen || error == nullptr) return;
  first.seen = true;
  if (error->message) first.message = error->message;
  first.line = error->line;
  first.column = error->int2;
}

// The parser hands its handlers its context (its userData, which the tree
// builder needs as it is); the note hangs on the context's _private.
void NoteFirstError(void* data, xmlErrorPtr error) {
  const auto* ctxt = static_cast<const xmlParserCtxt*>(data);
  if (ctxt && ctxt->_private) Note(*static_cast<FirstError*>(ctxt->_private), error);
}

bool DeclaresEntities(const xmlDoc* doc) {
  return (doc->intSubset && doc->intSubset->entities) ||
         (doc->extSubset && doc->extSubset->entities);
}

}  // namespace

BeerXmlReadResult ReadBeerXml(std::string_view bytes) {
  BeerXmlReadResult result;
  std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    result.error = "Not enough memory to read the file.";
    return result;
  }
  // No NOENT (entities stay references), no DTDLOAD, no network: the file
  // alone decides nothing beyond its own text.
  constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  // The context's own handler, not the library's global one: readers side
  // by side keep their errors apart. Warnings are not asked for.
  FirstError first;
  ctxt->sax->serror = NoteFirstError;
  ctxt->_private = &first;
  std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadMemory(
      ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, kOptions));
  if (!doc || !ctxt->wellFormed) {
    if (!first.seen) {
      // Nothing raised through the handler: the context still knows the last.
      Note(first, xmlCtxtGetLastError(ctxt.get()));
    }
    result.error = !first.message.empty() ? first.message : "The file is not XML.";
    while (!result.error.empty() && (result.error.back() == '\n' || result.error.back() == ' '))
      result.error.pop_back();
    result.line = first.line;
    result.column = first.column;
    return result;
  }
  if (DeclaresEntities(doc.get())) {
    result.error = "The file declares entities of its own, which BeerXML files do not use.";
    return result;
  }
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) {
    result.error = "The file holds no XML element.";
    return result;
  }
  if (Named(root, "RECIPE")) {
    result.recipes.push_back(ReadRecipe(root));
  } else if (Named(root, "RECIPES")) {
    ReadRecipes(root, result.recipes);
  } else {
    for (const xmlNode* c = root->children; c; c = c->next)
      if (Named(c, "RECIPES")) ReadRecipes(c, result.recipes);
  }
  result.ok = true;
  return result;
}

}  // namespace exchange
