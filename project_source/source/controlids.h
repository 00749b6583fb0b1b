// Control ids of the compressor's parameters. The UI description uses these names as control-tag names,
// and the host and the saved state use the numbers.
#pragma once

#include <cstdint>

namespace controlID
{
enum ControlID : uint32_t
{
    m_dInputGain_dB = 0,     // detector gain, dB
    m_dThreshold = 1,        // threshold, dB
    m_dAttack_mSec = 2,      // detector attack time, ms
    m_dRelease_mSec = 3,     // detector release time, ms
    m_dRatio = 4,            // ratio
    m_dOutputGain_dB = 5,    // output gain, dB
    m_dKneeWidth = 6,        // knee width, dB
    m_uProcessor = 7,        // COMP, LIMIT, EXPAND, GATE
    m_uTimeConstant = 8,     // Digital, Analog
    m_uCompOFFON = 9,        // compressor off / on
    m_dCriticalFreq_Hz = 10, // side-chain band-pass centre, Hz
    m_dQ = 11,               // side-chain band-pass Q
    m_uSCFilterOffOn = 12,   // side-chain filter off / on
    m_uSCInternal = 13,      // detector source: Internal, SideChain
    m_uInputChannel = 14,    // processed channel in stereo: Left, Right
    m_dMeterComp = 15,       // gain-reduction meter (outbound)
    m_uVIEW = 39,            // editor page
    m_dBlend = 17,           // processed signal in the output beside the dry one, %
};
} // namespace controlID

// Number of parameters the compressor registers: these, the meter's and the editor's size (SCALE_GUI_SIZE).
inline constexpr uint32_t kNumCompressorParameters = 19;
