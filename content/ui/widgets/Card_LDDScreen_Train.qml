import QtQuick
import Lumex.Widgets

// One train of the long-distance line's list: its trip and, once back, the slot it went to. A long trip is not sped
// up.
TrainCard { speedupOffered: false }
