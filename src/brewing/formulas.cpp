/*
 * Computes bitterness, colour, gravity and alcohol figures from plain numbers; the boil's
 * isomerisation rate is the one value kept between calls. Bitterness goes through a utilisation,
 * which IbuFromUtilisation turns into milligrams per litre. A hop stand is first turned into boil
 * minutes, which then share Tinseth's time factor with the real boil. Colour and extract take
 * kilograms and litres and convert to pounds and gallons inside.
 */
#include "brewing/formulas.h"

#include <algorithm>
#include <cmath>

#include "brewing/units.h"

namespace brewing {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKelvin = 273.15;

// Tinseth's boil-time factor, the first-order isomerisation at 0.04 a minute.
double BoilTimeFactor(double minutes) {
  return (1 - std::exp(-0.04 * std::max(minutes, 0.0))) / 4.15;
}

double Bigness(double gravity) {
  return 1.65 * std::pow(0.000125, gravity - 1);
}

double Arrhenius(double kelvin) {
  return 2.39e11 * std::exp(-9773 / kelvin);
}

// Isomerisation rate at `kelvin` relative to the boil's. The published fit
// gives 1.009 at 100 C; scaled to exactly 1 there, so that a stand held at the
// boil is worth the same minutes of boil.
double RelativeRate(double kelvin) {
  // Computed on the first call and kept, since the integration of a cooling stand asks for the
  // rate at each of its steps.
  static const double atBoil = Arrhenius(100 + kKelvin);
  return Arrhenius(kelvin) / atBoil;
}

}  // namespace

double TinsethUtilisation(double gravity, double boilMinutes) {
  return Bigness(gravity) * BoilTimeFactor(boilMinutes);
}

double RagerUtilisation(double boilMinutes) {
  return (18.11 + 13.86 * std::tanh((std::max(boilMinutes, 0.0) - 31.32) / 18.27)) / 100;
}

double RagerGravityAdjustment(double gravity) {
  return gravity > 1.050 ? (gravity - 1.050) / 0.2 : 0;
}

double IbuFromUtilisation(double utilisation, double grams, double alpha, double litres) {
  if (litres <= 0) return 0;
  // The 1000 turns grams into milligrams: 28 g at 0.055 is 1540 mg, and at a utilisation of 0.23
  // in 20 litres gives about 17.7.
  return utilisation * alpha * grams * 1000 / litres;
}

double TinsethIbu(double grams, double alpha, double boilMinutes, double litres, double gravity) {
  return IbuFromUtilisation(TinsethUtilisation(gravity, boilMinutes), grams, alpha, litres);
}

double RagerIbu(double grams, double alpha, double boilMinutes, double litres, double gravity) {
  return IbuFromUtilisation(RagerUtilisation(boilMinutes), grams, alpha, litres) /
         (1 + RagerGravityAdjustment(gravity));
}

double HopStandBoilMinutes(const HopStand& stand, double litres) {
  // A stand longer than a brew day adds nothing the first hours did not:
  // the factor is saturated long before.
  const double minutes = std::clamp(stand.minutes, 0.0, 24.0 * 60);
  // Zero has to leave here: it would give 0 steps below and a step width of 0 / 0.
  if (minutes == 0) return 0;
  if (stand.celsius > 0) {
    // The cap at 100 keeps the relative rate from passing 1. Thirty minutes held at 80 C are worth
    // about 6.8. Volume plays no part in a held stand, so it is checked only after this.
    return minutes * RelativeRate(std::min(stand.celsius, 100.0) + kKelvin);
  }
  if (litres <= 0) return 0;
  const double radius = kKettleDiameterCm / 2;
  // 20 litres give b of about 0.0157; a larger volume gives a smaller b and so a slower cooling.
  const double b = 0.0002925 * (kPi * radius * radius) / litres + 0.00538;
  auto rate = [b](double t) { return RelativeRate(53.70 * std::exp(-b * t) + 319.55); };
  // Simpson's rule over tenth-minute steps: the curve is smooth and slow.
  const int steps = 2 * static_cast<int>(std::ceil(minutes * 5));
  // The step count is even, as Simpson's rule needs, and at least 2: 7.25 minutes give 2 x 37 = 74
  // steps.
  const double h = minutes / steps;
  double sum = rate(0) + rate(minutes);
  for (int i = 1; i < steps; ++i) sum += (i % 2 ? 4 : 2) * rate(i * h);
  return sum * h / 3;
}

double HopStandUtilisation(double gravity, double boilMinutes, const HopStand& stand,
                           double litres) {
  // The minutes are added before the factor is taken because it saturates; two separate
  // utilisations would add up to too much.
  return Bigness(gravity) *
         BoilTimeFactor(std::max(boilMinutes, 0.0) + HopStandBoilMinutes(stand, litres));
}

double MaltColourUnits(double kg, double lovibond, double litres) {
  if (litres <= 0) return 0;
  return PoundsFromKg(kg) * lovibond / GallonsFromLitres(litres);
}

double MoreySrm(double mcu) {
  // A negative MCU raised to a fractional power would be NaN.
  return mcu > 0 ? 1.4922 * std::pow(mcu, 0.6859) : 0;
}

double GravityPoints(double gravity) {
  return (gravity - 1) * 1000;
}

double GravityFromPoints(double points) {
  return 1 + points / 1000;
}

double PpgFromYield(double yieldPercent) {
  return yieldPercent * kSucrosePpg / 100;
}

double YieldFromPpg(double ppg) {
  return ppg * 100 / kSucrosePpg;
}

double FermentablePoints(double kg, double ppg, double efficiency, double litres) {
  if (litres <= 0) return 0;
  return PoundsFromKg(kg) * ppg * efficiency / GallonsFromLitres(litres);
}

double BrewhouseEfficiency(double measuredGravity, double potentialPoints) {
  if (potentialPoints <= 0) return 0;
  return GravityPoints(measuredGravity) / potentialPoints;
}

double FinalGravity(double og, double attenuation) {
  return 1 + (og - 1) * (1 - attenuation);
}

double AbvCommon(double og, double fg) {
  return (og - fg) * 131.25;
}

double AbvHall(double og, double fg) {
  // The divisor below is 0 at 1.775 and negative above it. From 1.050 to 1.010 the formula gives
  // about 5.34, the common one 5.25.
  if (og >= 1.775) return 0;
  return 76.08 * (og - fg) / (1.775 - og) * fg / 0.794;
}

double ApparentAttenuation(double og, double fg) {
  if (og <= 1) return 0;
  return (og - fg) / (og - 1);
}

double BuGu(double ibu, double og) {
  if (og <= 1) return 0;
  return ibu / GravityPoints(og);
}

double PlatoFromGravity(double gravity) {
  const double g = gravity;
  // A separate fit from GravityFromPlato, so a round trip is close but not exact: 1.050 gives
  // about 12.39, and 1 gives about -0.003.
  return -616.868 + 1111.14 * g - 630.272 * g * g + 135.997 * g * g * g;
}

double GravityFromPlato(double plato) {
  return 1 + plato / (258.6 - 0.8796 * plato);
}

}  // namespace brewing
