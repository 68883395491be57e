/*
 * Stateless conversions in opposite pairs; the mass, volume and colour pairs each share one
 * factor, so a value converted there and back returns unchanged apart from rounding.
 */
#include "brewing/units.h"

namespace brewing {

double PoundsFromKg(double kg) {
  return kg / kKgPerPound;
}
double KgFromPounds(double pounds) {
  return pounds * kKgPerPound;
}
double GallonsFromLitres(double litres) {
  return litres / kLitresPerGallon;
}
double LitresFromGallons(double gallons) {
  return gallons * kLitresPerGallon;
}
double CelsiusFromFahrenheit(double fahrenheit) {
  // Evaluated left to right in double: 212 gives 180 * 5 / 9 = 100. Grouping it as (5 / 9) would
  // be integer division and always yield 0.
  return (fahrenheit - 32) * 5 / 9;
}
double FahrenheitFromCelsius(double celsius) {
  return celsius * 9 / 5 + 32;
}
double EbcFromSrm(double srm) {
  // A plain ratio without offset: 10 SRM becomes 19.7 EBC.
  return srm * kEbcPerSrm;
}
double SrmFromEbc(double ebc) {
  return ebc / kEbcPerSrm;
}

}  // namespace brewing
