#pragma once
// Recipes of the model for the BeerJSON tests: one with every field set and
// every word the BeerXML side uses, one that knows nothing but its name, and
// two as the book exports them (a placeholder style with an empty and with a
// real category, the method as free text).

#include <vector>

#include "exchange/recipe_model.h"

namespace exchange::test {

// Every field of the model set, with every word the BeerXML side uses.
inline Recipe FullRecipe() {
  Recipe r;
  r.name = "Caf\xC3\xA9 Porter & \"Friends\"";
  r.type = "All Grain";
  r.brewer = "Jane Doe";
  r.styleName = "Robust Porter";
  r.styleCategory = "American Porter and Stout";
  r.styleGuide = "BJCP 2015";
  r.styleNumber = "20A";
  r.batchSizeL = 20;
  r.boilSizeL = 25.5;
  r.boilTimeMin = 90;
  r.efficiencyPercent = 72;
  r.og = 1.062;
  r.fg = 1.014;
  r.ageDays = 24;
  r.tasteNotes = "Roasty.\nDry finish.";
  r.notes = "Line one.\n\tTabbed line.";
  r.fermentables = {{"Maris Otter", "Grain", 4.5, 81, 3},
                    {"Flaked Oats", "Adjunct", 0.25, 70, 1},
                    {"Cane sugar", "Sugar", 0.2, 100, 0},
                    {"Light DME", "Dry Extract", 0.5, 95, 4},
                    {"Honey", "Honey", 0.3, 0, 2}};
  r.hops = {{"Magnum", "Boil", "Pellet", 12.5, 0.02, 60},
            {"Saaz", "First Wort", "Leaf", 3.5, 0.03, 90},
            {"Cascade", "Aroma", "Plug", 5.5, 0.015, 0},
            {"Citra", "Dry Hop", "Pellet", 12, 0.05, 3 * 1440},
            {"Fuggle", "Mash", "Leaf", 4.5, 0.01, 60},
            {"Galena", "Boil", "Pellet", 13, 0.005, 0.5}};
  r.yeasts = {{"US-05", "Ale", "Dry", "Fermentis", "US-05", 0.0115, true, 78},
              {"Bohemian Lager", "Lager", "Liquid", "Wyeast", "2124", 0.125, false, 75},
              {"Champagne", "Champagne", "Slant", "", "", 0, false, 0}};
  r.miscs = {{"Irish Moss", "Fining", "Boil", 0.005, true, 15},
             {"Gypsum", "Water Agent", "Mash", 0.003, true, 60},
             {"Coriander", "Spice", "Primary", 0.01, true, 0},
             {"Oak chips", "Flavor", "Secondary", 0.03, true, 14 * 1440},
             {"Priming sugar", "Other", "Bottling", 0.1, true, 0},
             {"Lactic acid", "Water Agent", "Mash", 0.005, false, 60}};
  r.mashSteps = {{"Protein rest", "Temperature", 52, 15},
                 {"Saccharification", "Infusion", 67, 60},
                 {"Decoction", "Decoction", 100, 20}};
  return r;
}

inline std::vector<Recipe> ModelRecipes() {
  Recipe unknown;
  unknown.name = "Nothing known";
  unknown.type = "All Grain";  // the standard wants one
  Recipe placeholder;
  placeholder.name = "From the book";
  placeholder.stylePlaceholder = true;
  placeholder.type = "BIAB";
  Recipe categorised = placeholder;
  categorised.name = "From the book, with a category";
  categorised.styleName = categorised.styleCategory = "IPA";
  categorised.type = "All grain";
  return {FullRecipe(), unknown, placeholder, categorised};
}

}  // namespace exchange::test
