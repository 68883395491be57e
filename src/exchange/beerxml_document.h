#pragma once
// BeerXML 1.0 documents as other brewing programs write them, read into the
// recipe model (recipe_model.h). Texts are UTF-8 whatever the file declared.
//
// ReadBeerXml is a pure function of the bytes: it never touches the network
// or another file (no DTD is loaded, no external entity followed) and refuses
// a document that declares entities of its own, so an expansion bomb costs
// nothing. The document is read as a stream, one recipe at a time, so a
// large file costs little more memory than its recipes. What it accepts:
//  - the standard names no single root element, and real files put several
//    record lists side by side (EQUIPMENTS, HOPS, ..., RECIPES): they are read
//    as one document, after a BOM, a declaration or neither;
//  - every <RECIPE> that is a child of a <RECIPES> element, or a top-level
//    lone <RECIPE>; other records and unknown or program-specific elements
//    are passed over; element names in any letter case;
//  - the encodings libxml2 knows as declared (UTF-8 with or without BOM,
//    ISO-8859-1, ...). In a UTF-8 file a byte that is not UTF-8 costs the
//    recipe it stands in (named in `refused`), not the file.
//
// Numbers are read whole or not at all. A missing or empty value is 0
// (unknown). A lone decimal comma ("4,5") is read as the decimal mark; a
// gravity in points (1053.0) or in degrees Plato (11.6, or "11.6 °P") is
// converted to its SG; anything else a field cannot use is left at 0. Each of
// these is noted in the recipe's readNotes with its field.

#include <string>
#include <string_view>
#include <vector>

#include "exchange/recipe_model.h"

namespace exchange {

struct BeerXmlReadResult {
  bool ok = false;
  std::vector<Recipe> recipes;
  // Names of recipes left out because bytes in them are not UTF-8 (each
  // such byte shown as '?'), in file order.
  std::vector<std::string> refused;
  // When !ok: what is wrong, and where (1-based; 0 when unknown).
  std::string error;
  int line = 0;
  int column = 0;
};

BeerXmlReadResult ReadBeerXml(std::string_view bytes);

// The specific gravity of `plato` degrees Plato.
double GravityFromPlato(double plato);

// The STYLE_GUIDE that marks the style ZYMO writes only because the format
// wants one: its import keeps the category and method it carries and adds
// no style of its own to the text.
inline constexpr const char* kPlaceholderStyleGuide = "ZYMO";

}  // namespace exchange
