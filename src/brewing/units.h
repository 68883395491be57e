#pragma once
// The units brewers mix: US customary and metric, and the two colour scales.
// Every amount inside brewing/ is metric (kilograms, litres, degrees Celsius,
// minutes); the US forms are for reading and showing only.

namespace brewing {

inline constexpr double kKgPerPound = 0.45359237;
inline constexpr double kGramsPerOunce = 28.349523125;
inline constexpr double kLitresPerGallon = 3.785411784;  // US gallon

inline constexpr double kEbcPerSrm = 1.97;

double PoundsFromKg(double kg);
double KgFromPounds(double pounds);
double GallonsFromLitres(double litres);
double LitresFromGallons(double gallons);
double CelsiusFromFahrenheit(double fahrenheit);
double FahrenheitFromCelsius(double celsius);
double EbcFromSrm(double srm);
double SrmFromEbc(double ebc);

}  // namespace brewing
