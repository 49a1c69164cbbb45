import QtQuick
import Lumex

// An icon over its own outline, both loaded from one key.
Item {
    id: root
    implicitWidth: 64
    implicitHeight: 64

    Script { type: "UIIconStrokeGroup"; fields: ({ icon: icon, iconStroke: stroke, canvasGroup: strokeLayer }) }

    Group {
        id: strokeLayer
        anchors.fill: parent
        AddressableIcon { id: stroke; anchors.fill: parent }
    }
    AddressableIcon { id: icon; anchors.fill: parent }
}
