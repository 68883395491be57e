#pragma once
// The brewer's formulas of bitterness, colour, gravity and strength: pure
// functions, metric inside (grams and kilograms, litres, degrees Celsius,
// minutes), gravities as specific gravities (1.050) and alpha acids,
// efficiencies and attenuations as fractions (0.055, 0.75).
//
// None of them divides by zero or returns a NaN or an infinity for the
// figures a recipe can hold: a volume of 0 or less, a gravity of 1 or less
// where the formula needs the points, give 0. Callers decide whether 0 means
// "unset" (the recipe figures do).

namespace brewing {

// --- Bitterness -----------------------------------------------------------

// Tinseth's utilisation (Glenn Tinseth, "Hop utilization"): the bigness
// factor 1.65 x 0.000125^(G - 1) times the boil-time factor
// (1 - e^(-0.04 t)) / 4.15. `gravity` is the wort's during the boil (the
// figures use the recipe's OG). Minutes below 0 count as 0.
double TinsethUtilisation(double gravity, double boilMinutes);

// Rager's utilisation as the tanh fit of his table (Jackie Rager, 1990):
// 18.11 % + 13.86 % x tanh((t - 31.32) / 18.27). As the table itself does,
// the fit gives about 5 % even to a hop boiled 0 minutes.
double RagerUtilisation(double boilMinutes);

// Rager's gravity adjustment: (G - 1.050) / 0.2 above 1.050, else 0.
double RagerGravityAdjustment(double gravity);

// IBU (mg/L of iso-alpha acids) of `grams` of hops at `alpha` (a fraction)
// in `litres` of wort at a utilisation: U x alpha x grams x 1000 / litres.
double IbuFromUtilisation(double utilisation, double grams, double alpha, double litres);

double TinsethIbu(double grams, double alpha, double boilMinutes, double litres, double gravity);
// Rager's IBU: the utilisation divided by 1 + the gravity adjustment.
double RagerIbu(double grams, double alpha, double boilMinutes, double litres, double gravity);

// The hop stand or whirlpool after the boil, mIBU-style (John-Paul Hosom):
// isomerisation goes on in the hot wort at a rate relative to the boil of
// 2.39e11 x e^(-9773 / T) (T in kelvin; scaled to 1 at 100 C), so the minutes in the kettle after
// flame-out count as fewer "boil minutes" in Tinseth's boil-time factor.
//
// Kettle assumed: an open top of 30 cm across (706.9 cm^2) and the batch
// volume in it, so the wort cools from flame-out as
// T(t) = 53.70 e^(-b t) + 319.55 K with b = 0.0002925 x area / litres +
// 0.00538. A stand at a given temperature (`celsius` > 0) is taken as
// held there for its minutes; 0 lets the wort cool by the curve above from
// flame-out. The time spent chilling afterwards is not counted.
struct HopStand {
  double minutes = 0;
  double celsius = 0;  // 0 = not held: cooling from flame-out
};
inline constexpr double kKettleDiameterCm = 30;

// Minutes of boil that the stand is worth at the boil's rate (its share of
// Tinseth's boil-time factor).
double HopStandBoilMinutes(const HopStand& stand, double litres);

// Tinseth's utilisation of a hop boiled `boilMinutes` and then left in the
// stand: the boil minutes and the stand's worth taken together.
double HopStandUtilisation(double gravity, double boilMinutes, const HopStand& stand,
                           double litres);

// --- Colour ---------------------------------------------------------------

// Malt colour units of one fermentable: pounds x degrees Lovibond / gallons.
double MaltColourUnits(double kg, double lovibond, double litres);
// Morey's fit: SRM = 1.4922 x MCU^0.6859 (0 for MCU 0 or less).
double MoreySrm(double mcu);

// --- Gravity and efficiency -----------------------------------------------

// Gravity points: (G - 1) x 1000, and back.
double GravityPoints(double gravity);
double GravityFromPoints(double points);

// Points per pound per gallon of a fermentable from its yield in percent
// (dry basis, fine grind, as BeerXML gives it): sucrose (100 %) is 46.
inline constexpr double kSucrosePpg = 46;
double PpgFromYield(double yieldPercent);
double YieldFromPpg(double ppg);

// Gravity points that `kg` of a fermentable of potential `ppg` gives in
// `litres` at `efficiency`: pounds x ppg x efficiency / gallons. Mashed grain
// takes the brewhouse efficiency; sugars and extracts dissolve whole (1.0).
double FermentablePoints(double kg, double ppg, double efficiency, double litres);

// Brewhouse efficiency: the points measured over the points the fermentables
// could give at 100 % (the sum of FermentablePoints at 1.0 in the same volume).
double BrewhouseEfficiency(double measuredGravity, double potentialPoints);

// --- Alcohol and attenuation ----------------------------------------------

// FG from the yeast's apparent attenuation: 1 + (OG - 1) x (1 - attenuation).
double FinalGravity(double og, double attenuation);

// ABV (% by volume), the common formula: (OG - FG) x 131.25.
double AbvCommon(double og, double fg);
// ABV by Hall's formula, closer for strong beers:
// 76.08 x (OG - FG) / (1.775 - OG) x FG / 0.794 (0 for OG of 1.775 or more).
double AbvHall(double og, double fg);

// Apparent attenuation: (OG - FG) / (OG - 1), a fraction.
double ApparentAttenuation(double og, double fg);

// BU:GU, the IBU over the OG's gravity points.
double BuGu(double ibu, double og);

// Degrees Plato from a gravity (the cubic fit) and back (for imports):
// P = -616.868 + 1111.14 G - 630.272 G^2 + 135.997 G^3;
// G = 1 + P / (258.6 - 0.8796 P).
double PlatoFromGravity(double gravity);
double GravityFromPlato(double plato);

}  // namespace brewing
