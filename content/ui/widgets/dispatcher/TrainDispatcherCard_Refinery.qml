import QtQuick
import Lumex.Widgets

// A train fetching a refinery's product, or bringing it what it makes its product from.
DispatcherCard { refinery: true }
