import QtQuick
import Lumex.Widgets

// One train of a trade post's list: what it would bring back, its trip, and what it brought. A trade trip is not
// sped up.
TrainCard { speedupOffered: false }
