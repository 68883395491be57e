#pragma once
// A recipe as the exchange formats carry it, whichever format it came in or
// goes out as: plain records, texts in UTF-8, amounts in kilograms and
// litres, temperatures in degrees Celsius, times in minutes (ageing in
// days), percentages as 0 to 100. A number the file did not give is 0 and
// means "unknown"; a writer leaves such a value out where its format lets
// it, rather than claiming 0.
//
// The texts keep the words the files use ("Grain", "Boil", "Pellet", "Ale",
// "Fining", "Infusion"); a reader of another format maps its own words onto
// these, a writer maps them back.

#include <string>
#include <vector>

namespace exchange {

struct Fermentable {
  std::string name;
  std::string type;  // "Grain", "Sugar", "Extract", "Dry Extract", "Adjunct"
  double amountKg = 0;
  double yieldPercent = 0;  // fine grind, dry basis
  double colorSrm = 0;      // SRM (Lovibond for grains)
};

struct Hop {
  std::string name;
  std::string use;   // "Boil", "Dry Hop", "Mash", "First Wort", "Aroma"
  std::string form;  // "Pellet", "Plug", "Leaf"
  double alphaPercent = 0;
  double amountKg = 0;
  double timeMin = 0;  // a dry hop's days as minutes
};

struct Yeast {
  std::string name;
  std::string type;  // "Ale", "Lager", "Wheat", "Wine", "Champagne"
  std::string form;  // "Liquid", "Dry", "Slant", "Culture"
  std::string laboratory;
  std::string productId;
  double amount = 0;  // kg when amountIsWeight, else litres
  bool amountIsWeight = false;
  double attenuationPercent = 0;
};

struct Misc {
  std::string name;
  std::string type;   // "Spice", "Fining", "Water Agent", "Herb", "Flavor", "Other"
  std::string use;    // "Boil", "Mash", "Primary", "Secondary", "Bottling"
  double amount = 0;  // kg when amountIsWeight, else litres
  bool amountIsWeight = false;
  double timeMin = 0;
};

struct MashStep {
  std::string name;
  std::string type;  // "Infusion", "Temperature", "Decoction"
  double stepTempC = 0;
  double stepTimeMin = 0;
};

// What a reader did to a value on its way in, for the import's summary:
// the brewer is told which field of which recipe was read how.
struct ValueNote {
  enum class Kind {
    kDecimalComma,  // "4,5" read as 4.5
    kPoints,        // a gravity in points (1053) read as 1.053
    kPlato,         // a gravity in degrees Plato read as its SG
    kUnreadable,    // not a number the field can use: left at 0
    kImpossible,    // a number no such field can hold: left at 0
  };
  Kind kind = Kind::kUnreadable;
  std::string field;  // the format's name for it, e.g. "OG", "HOP AMOUNT"
};

struct Recipe {
  std::string name;
  std::string type;  // "All Grain", "Extract", "Partial Mash"
  std::string brewer;
  std::string styleName;
  std::string styleCategory;
  std::string styleGuide;
  std::string styleNumber;  // category number and letter, e.g. "10A"
  // The style a writer put in only because its format wants one; a reader
  // that finds its marker leaves the style out of what it keeps.
  bool stylePlaceholder = false;
  // The book's own batch size (gallons) and ageing (weeks) where they differ
  // from what the text's recipe lines say; a writer of a ZYMO book carries
  // them beside its placeholder style so that its import gives the fields
  // back. -1: not carried.
  double bookGallons = -1;
  int bookWeeks = -1;
  double batchSizeL = 0;
  double boilSizeL = 0;
  double boilTimeMin = 0;
  double efficiencyPercent = 0;
  double og = 0;  // specific gravity, 0 = unknown
  double fg = 0;
  double ageDays = 0;
  std::string tasteNotes;
  std::string notes;
  std::vector<Fermentable> fermentables;
  std::vector<Hop> hops;
  std::vector<Yeast> yeasts;
  std::vector<Misc> miscs;
  std::vector<MashStep> mashSteps;
  std::vector<ValueNote> readNotes;  // filled by readers only
};

}  // namespace exchange
