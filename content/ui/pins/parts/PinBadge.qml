import QtQuick
import Lumex

// A small round mark on a pin's face: a checkmark, a wagon on its way, a lock.
RoundedBox {
    property alias key: icon.key
    // The mark's picture.
    readonly property alias image: icon
    width: 44
    height: 44
    radius: width / 2
    color: Theme.go
    borderColor: Theme.onColour
    borderWidth: 3

    Icon {
        id: icon
        anchors.centerIn: parent
        width: 28
        height: 28
    }
}
