import QtQuick
import Lumex.Widgets

// A train out to a mine: collected once it is back.
DispatcherCard {}
