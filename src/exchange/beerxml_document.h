#pragma once
// BeerXML 1.0 documents as other brewing programs write them, read into plain
// records. Texts are UTF-8 whatever the file declared; amounts are in the
// format's own units (kilograms, litres, minutes, degrees Celsius, days).
//
// ReadBeerXml is a pure function of the bytes: it never touches the network
// or another file (no DTD is loaded, no external entity followed) and refuses
// a document that declares entities of its own, so an expansion bomb costs
// nothing. What it accepts:
//  - every <RECIPE> that is a child of a <RECIPES> element, or the root when
//    that is a lone <RECIPE>; other records (equipment, hop or style lists)
//    and unknown or program-specific elements are passed over;
//  - element names in any letter case;
//  - the encodings libxml2 knows as declared (UTF-8 with or without BOM,
//    ISO-8859-1, ...).
// A value that is missing or not a number reads as 0.

#include <string>
#include <string_view>
#include <vector>

namespace exchange {

struct BeerXmlFermentable {
  std::string name;
  std::string type;
  double amountKg = 0;
  double color = 0;  // SRM (Lovibond for grains)
};

struct BeerXmlHop {
  std::string name;
  std::string use;
  double alpha = 0;  // percent
  double amountKg = 0;
  double timeMin = 0;
};

struct BeerXmlYeast {
  std::string name;
  std::string type;
  std::string form;
  std::string laboratory;
  std::string productId;
};

struct BeerXmlMisc {
  std::string name;
  std::string use;
  double amount = 0;  // kg when amountIsWeight, else litres
  bool amountIsWeight = false;
  double timeMin = 0;
};

struct BeerXmlMashStep {
  std::string name;
  std::string type;
  double stepTempC = 0;
  double stepTimeMin = 0;
};

struct BeerXmlRecipe {
  std::string name;
  std::string type;  // "All Grain", "Extract", "Partial Mash"
  std::string styleName;
  std::string styleCategory;
  std::string styleGuide;
  std::string styleNumber;  // CATEGORY_NUMBER + STYLE_LETTER, e.g. "10A"
  double batchSizeL = 0;
  double og = 0;
  double fg = 0;
  double ageDays = 0;
  std::string notes;
  std::vector<BeerXmlFermentable> fermentables;
  std::vector<BeerXmlHop> hops;
  std::vector<BeerXmlYeast> yeasts;
  std::vector<BeerXmlMisc> miscs;
  std::vector<BeerXmlMashStep> mashSteps;
};

struct BeerXmlReadResult {
  bool ok = false;
  std::vector<BeerXmlRecipe> recipes;
  // When !ok: what is wrong, and where (1-based; 0 when unknown).
  std::string error;
  int line = 0;
  int column = 0;
};

BeerXmlReadResult ReadBeerXml(std::string_view bytes);

}  // namespace exchange
