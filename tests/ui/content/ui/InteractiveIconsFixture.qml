// Cross-promotion as a screen may place it: an overlay of six icon slots kept inside the safe area, a container of
// three single icon displays that load at start with the priorities 2, 1 and 1, and a square that plays videos.
// lumex-prefab InteractiveIconsFixture --content tests/ui/content --picture icons.png
import QtQuick
import Lumex

Rectangle {
    width: 1920
    height: 1080
    color: "#8cba5c"

    Item {
        id: overlay
        objectName: "Overlay"
        anchors.fill: parent
        Script { type: "InteractiveIconsUiOverlay"; fields: ({ iconCount: 4, overrideIconSizeInLayout: true, iconSizeInMm: 15 }) }
        Item {
            id: safe
            objectName: "SafeArea"
            property real leftMargin: 0
            property real topMargin: 0
            property real rightMargin: 0
            property real bottomMargin: 0
            anchors.fill: parent
            Script { type: "SafeArea" }
            Row {
                x: safe.leftMargin + Theme.spacing
                y: safe.topMargin + Theme.spacing
                spacing: Theme.gap
                Button {
                    objectName: "icon"
                    width: 120
                    height: 120
                    text: ""
                    colour: Theme.card
                    Icon { anchors.fill: parent; anchors.margins: 8 }
                }
                Button {
                    objectName: "icon"
                    width: 120
                    height: 120
                    text: ""
                    colour: Theme.card
                    Icon { anchors.fill: parent; anchors.margins: 8 }
                }
                Button {
                    objectName: "icon"
                    width: 120
                    height: 120
                    text: ""
                    colour: Theme.card
                    Icon { anchors.fill: parent; anchors.margins: 8 }
                }
                Button {
                    objectName: "icon"
                    width: 120
                    height: 120
                    text: ""
                    colour: Theme.card
                    Icon { anchors.fill: parent; anchors.margins: 8 }
                }
                Button {
                    objectName: "icon"
                    width: 120
                    height: 120
                    text: ""
                    colour: Theme.card
                    Icon { anchors.fill: parent; anchors.margins: 8 }
                }
                Button {
                    objectName: "icon"
                    width: 120
                    height: 120
                    text: ""
                    colour: Theme.card
                    Icon { anchors.fill: parent; anchors.margins: 8 }
                }
            }
        }
    }

    Group {
        id: container
        objectName: "Container"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
        width: row.width
        height: row.height
        Script { type: "IconContainer"; fields: ({ canvasGroup: container }) }
        Row {
            id: row
            spacing: Theme.gap
            Group {
                id: display1
                objectName: "Display1"
                width: 160
                height: 160
                Script {
                    type: "InteractiveIconsUiSingleDisplay"
                    fields: ({ priority: 2, image: picture1, canvasGroup: display1, button: tap1 })
                }
                Button {
                    id: tap1
                    anchors.fill: parent
                    text: ""
                    colour: Theme.card
                    Icon { id: picture1; anchors.fill: parent; anchors.margins: 10 }
                }
            }
            Group {
                id: display2
                objectName: "Display2"
                width: 160
                height: 160
                Script {
                    type: "InteractiveIconsUiSingleDisplay"
                    fields: ({ priority: 1, image: picture2, canvasGroup: display2, button: tap2 })
                }
                Button {
                    id: tap2
                    anchors.fill: parent
                    text: ""
                    colour: Theme.card
                    Icon { id: picture2; anchors.fill: parent; anchors.margins: 10 }
                }
            }
            Group {
                id: display3
                objectName: "Display3"
                width: 160
                height: 160
                Script {
                    type: "InteractiveIconsUiSingleDisplay"
                    fields: ({ priority: 1, image: picture3, canvasGroup: display3, button: tap3 })
                }
                Button {
                    id: tap3
                    anchors.fill: parent
                    text: ""
                    colour: Theme.card
                    Icon { id: picture3; anchors.fill: parent; anchors.margins: 10 }
                }
            }
        }
    }

    Item {
        id: square
        objectName: "VideoSquare"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
        width: 320
        height: 320
        Script { type: "NativeAdVideoPlayer"; fields: ({ image: video, button: videoTap, renderTextureResolution: 64 }) }
        Button {
            id: videoTap
            anchors.fill: parent
            text: ""
            colour: Theme.card
            Icon { id: video; anchors.fill: parent; anchors.margins: 10 }
        }
    }
}
