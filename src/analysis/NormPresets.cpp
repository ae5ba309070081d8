/*
 * Holds the texts of the norms the program ships, each one a complete norm file in the format
 * ParseNormText reads. They are handed out as one list that is built on the first call. A preset's
 * text becomes a file only when CopyPreset writes it into the norm folder.
 */
#include "analysis/NormPresets.h"

namespace {

// Every two-sided limit has its Min below its Max, and the soak band's low end is below its high
// end, as ParseNormText demands. The Name line keeps the file's name from becoming the norm's
// name. With Peak 235..250 the middle is 242.5 and the half range 7.5, so a peak of 245 deviates
// 2.5 / 7.5, about 33 %.
const char Sac305[] = R"(; Lead-free SAC305 (Sn96.5 Ag3.0 Cu0.5), ramp-soak-spike profile.
[Norm]
Name=SAC305 standard
; SAC305 paste makers' datasheets: melting range 217-220 C; 217 C is also TL in J-STD-020's Pb-free profile.
Liquidus=217
; Preheat Tsmin 150 C per J-STD-020 (Pb-free), as in the SAC305 paste datasheets' soak zone.
SoakLow=150
; Preheat Tsmax 200 C per J-STD-020 (Pb-free), as in the SAC305 paste datasheets' soak zone.
SoakHigh=200
; Datasheets quote ramp rates as averages over seconds, not point to point: chosen here as 10 s.
SlopeWindow=10
; SAC305 paste datasheets recommend a peak of 235-245 C, some up to 250-255 C; 235 C chosen as the low end.
PeakMin=235
; High end 250 C: within the datasheets' range and not above J-STD-020's 250 C classification of thick packages.
PeakMax=250
; SAC305 paste datasheets: 45-90 s above liquidus (J-STD-020 allows 60-150 s for components); 45 s chosen.
TimeAboveLiquidusMin=45
; SAC305 paste datasheets: at most 90 s above liquidus, to keep intermetallic growth and flux burn-off down.
TimeAboveLiquidusMax=90
; J-STD-020 (Pb-free) preheat time ts 60-120 s, the soak time the paste datasheets ask as well.
SoakMin=60
; J-STD-020 (Pb-free) preheat time ts at most 120 s; longer soaks exhaust the flux (paste datasheets).
SoakMax=120
; Paste datasheets: 3-5 min from room temperature to peak; J-STD-020 allows 8 min. The datasheets' 5 min chosen.
TimeToPeakMax=300
; J-STD-020 table 5-2: ramp-up rate at most 3 C/s.
RiseMax=3
; J-STD-020 table 5-2: ramp-down rate at most 6 C/s.
FallMin=-6
; No standard sets it: chosen here as 10 C, two thirds of the 15 C peak window, so both lines can fit in it.
PeakDifferenceMax=10
)";

// As in the SAC305 text, Fall is limited by a Min only. FigureValue gives it signed, so a fall of
// 7 C/s reads -7, lies below -6 and fails, while -4 passes. TimeToPeak and Rise carry only a Max,
// so only Peak, TimeAboveLiquidus and Soak can feed the window index.
const char Sn63Pb37[] = R"(; Tin-lead eutectic Sn63 Pb37.
[Norm]
Name=Sn63Pb37 standard
; Sn63Pb37 paste makers' datasheets: eutectic at 183 C, TL in J-STD-020's SnPb profile.
Liquidus=183
; Preheat Tsmin 100 C per J-STD-020 (SnPb eutectic).
SoakLow=100
; Preheat Tsmax 150 C per J-STD-020 (SnPb eutectic).
SoakHigh=150
; Datasheets quote ramp rates as averages over seconds, not point to point: chosen here as 10 s.
SlopeWindow=10
; Sn63Pb37 paste datasheets recommend a peak of 205-225 C (210-220 C typical); 205 C chosen as the low end.
PeakMin=205
; High end 220 C: J-STD-020's SnPb classification of thick packages, below the datasheets' 225 C.
PeakMax=220
; Sn63Pb37 paste datasheets: 45-90 s above liquidus (J-STD-020 allows 60-150 s for components); 45 s chosen.
TimeAboveLiquidusMin=45
; Sn63Pb37 paste datasheets: at most 90 s above liquidus.
TimeAboveLiquidusMax=90
; J-STD-020 (SnPb eutectic) preheat time ts 60-120 s.
SoakMin=60
; J-STD-020 (SnPb eutectic) preheat time ts at most 120 s.
SoakMax=120
; Paste datasheets: 3-5 min from room temperature to peak; J-STD-020 allows 6 min. The datasheets' 5 min chosen.
TimeToPeakMax=300
; J-STD-020 table 5-2: ramp-up rate at most 3 C/s.
RiseMax=3
; J-STD-020 table 5-2: ramp-down rate at most 6 C/s.
FallMin=-6
; No standard sets it: chosen here as 10 C, two thirds of the 15 C peak window, so both lines can fit in it.
PeakDifferenceMax=10
)";

// The soak band 90..120 ends below the liquidus of 138. With Peak 160..180, a peak of 185 deviates
// (185 - 170) / 10 = 150 %, beyond 100 because it lies outside the bounds.
const char SnBi58[] = R"(; Low-temperature Sn42 Bi58.
[Norm]
Name=SnBi58 low temperature
; SnBi58 paste makers' datasheets: eutectic at 138 C.
Liquidus=138
; SnBi58 paste datasheets: soak from 90 C; the J-STD-020 bands are for tin-rich alloys and do not apply.
SoakLow=90
; SnBi58 paste datasheets: soak up to 120 C, well below the 138 C melting point.
SoakHigh=120
; Datasheets quote ramp rates as averages over seconds, not point to point: chosen here as 10 s.
SlopeWindow=10
; SnBi58 paste datasheets recommend a peak of 160-170 C, some up to 180-185 C; 160 C chosen as the low end.
PeakMin=160
; High end 180 C: covers the datasheets' higher profiles while staying far below tin-rich reflow.
PeakMax=180
; SnBi58 paste datasheets: 30-90 s above liquidus; 30 s chosen, as the eutectic melts at once.
TimeAboveLiquidusMin=30
; SnBi58 paste datasheets: at most 90 s above liquidus.
TimeAboveLiquidusMax=90
; SnBi58 paste datasheets: a soak of 60-120 s.
SoakMin=60
; SnBi58 paste datasheets: a soak of at most 120 s.
SoakMax=120
; Paste datasheets: 3-5 min from room temperature to peak; the datasheets' 5 min chosen.
TimeToPeakMax=300
; J-STD-020 table 5-2: ramp-up rate at most 3 C/s, a component limit whatever the paste.
RiseMax=3
; J-STD-020 table 5-2: ramp-down rate at most 6 C/s, a component limit whatever the paste.
FallMin=-6
; No standard sets it: chosen here as 10 C, half of the 20 C peak window, so both lines can fit in it.
PeakDifferenceMax=10
)";

} // namespace

// The function-local static is built once, on the first call, and the reference stays valid for
// the rest of the run. Callers list the presets in the order of these entries.
const std::vector<NormPreset>& NormPresets() {
    static const std::vector<NormPreset> presets = {
        {"SAC305.ini", Sac305},
        {"Sn63Pb37.ini", Sn63Pb37},
        {"SnBi58.ini", SnBi58},
    };
    return presets;
}
