#pragma once
// A BeerXML 1.0 document of ZYMO's recipes, as other brewing programs read
// it: one <RECIPES> record, UTF-8, every text escaped, numbers with a point
// whatever the country setting.
//
// Each recipe carries what the book keeps (name, category as its style,
// method as its type, gravities, batch size, weeks of ageing as AGE days,
// the text as NOTES) plus the records some readers insist on: a STYLE with
// neutral limits, an EQUIPMENT with the batch size, an empty MASH, empty
// ingredient lists but for the hops of the recipe's latest brew.

#include <string>
#include <vector>

namespace exchange {

struct BeerXmlExportHop {
  std::string name;  // CP 437
  double aau = 0;    // the alpha acid percentage the worksheet works with
  double ounces = 0;
  int boilMinutes = 0;
};

// The fields of a recipe as the book keeps them, in CP 437 with trailing
// blanks removed: what an export writes and an import stores.
struct BookFields {
  std::string name;
  std::string category;
  std::string method;
  double gallons = 0;
  int weeks = 0;
  double og = 0;
  double fg = 0;
  std::vector<std::string> textLines;
};

struct BeerXmlExportRecipe : BookFields {
  std::vector<BeerXmlExportHop> hops;
};

// "All Grain", "Extract" or "Partial Mash", recognised in the method text
// (letter case ignored); anything else is "All Grain".
std::string BeerXmlType(const std::string& method);

std::string WriteBeerXml(const std::vector<BeerXmlExportRecipe>& recipes);

}  // namespace exchange
