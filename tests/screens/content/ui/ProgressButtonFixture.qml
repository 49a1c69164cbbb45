import QtQuick
import Lumex

// A timer button 400 x 100 whose fill hides a quarter of it from the right.
Item {
    width: 400
    height: 100

    Script {
        type: "ButtonProgressWidget"
        fields: ({ maskTransform: frame, rectMask2D: mask, type: "RightToLeft", progress: 0.25 })
    }
    Item {
        id: frame
        anchors.fill: parent

        RectMask {
            id: mask
            anchors.fill: parent

            Rectangle {
                anchors.fill: parent
                color: "gold"
            }
        }
    }
}
