import QtQuick
import Lumex
import Lumex.Widgets

// What an offer can give: its picture and what it is, one row per rarity or currency with its chance, and a note
// under them.
Item {
    anchors.fill: parent

    Script {
        type: "GachaContentDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, infoText: info, otherInfoText: otherInfo,
                   boxImage: box, contentWidget: content })
    }

    DialogFrame {
        id: frame
        title: "Odds"
        cardWidth: 1000
        cardHeight: 540

        Row {
            id: top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            // As high as the picture, which a table without one leaves out, so that the rows stay in their place.
            height: 140
            spacing: Theme.spacing
            AddressableIcon { id: box; width: 140; height: 140 }
            Label {
                id: info
                width: box.visible ? parent.width - box.width - parent.spacing : parent.width
                horizontalAlignment: box.visible ? Text.AlignLeft : Text.AlignHCenter
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Theme.largeTextSize
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
        Item {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: top.bottom
            anchors.topMargin: Theme.spacing
            height: 190
            Script { type: "GachaContentWidget"; fields: ({ rewardContainer: rows }) }
            Row {
                id: rows
                readonly property string kind: "Group"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.spacing
            }
        }
        Label {
            id: otherInfo
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            horizontalAlignment: Text.AlignHCenter
            color: Theme.muted
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
