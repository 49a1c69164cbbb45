import QtQuick
import Lumex
import Lumex.Widgets

// The onboarding widget's character picture.
Item {
    width: 200
    height: 200

    Script { type: "HotfixImageLoader"; fields: ({ image: picture }) }
    AddressableIcon {
        id: picture
        anchors.fill: parent
    }
}
