import QtQuick
import Lumex
import Lumex.Widgets

// Riding along with a train: the map follows it, the switch at the top chooses the map's view ("Far") or the close-up
// ("Near"), and the train's panel stands at the bottom left while the map's view shows. A tap beside the panel closes
// the screen in the map's view.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "TrainFollowInfoView"
        fields: ({ CloseButton: close, CloseOverlay: overlay, TrainFollowInfoContainer: panel, ViewToggle: toggle,
                   ToggleDisabled: locked })
    }

    Button {
        id: overlay
        objectName: "TrainFollowClose"
        anchors.fill: parent
        opacity: 0
        Script { type: "UIButton" }
    }

    // The switch between the two views, with their names on either side.
    Rectangle {
        id: switchBar
        anchors.horizontalCenter: parent.horizontalCenter
        y: Theme.spacing
        width: views.width + 2 * Theme.spacing
        height: Theme.controlHeight + Theme.gap
        radius: height / 2
        color: Theme.shade
        MouseArea { anchors.fill: parent }
        Row {
            id: views
            anchors.centerIn: parent
            spacing: Theme.gap
            Label {
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.onColour
                wrapMode: Text.NoWrap
                opacity: toggle.checked ? 0.6 : 1
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/TrainFollowInfo/Far" }) }
            }
            Item {
                width: toggle.implicitWidth
                height: toggle.implicitHeight
                anchors.verticalCenter: parent.verticalCenter
                Toggle { id: toggle; objectName: "TrainFollowView"; anchors.fill: parent }
                // While the train is in a tunnel the switch waits.
                Rectangle {
                    id: locked
                    anchors.fill: parent
                    radius: height / 2
                    color: Theme.shade
                    visible: false
                    Icon { key: "Icon_Lock"; width: 44; height: 44; anchors.centerIn: parent }
                }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.onColour
                wrapMode: Text.NoWrap
                opacity: toggle.checked ? 1 : 0.6
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/TrainFollowInfo/Near" }) }
            }
        }
    }

    IconButton {
        id: close
        objectName: "TrainFollowCloseButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spacing
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
    }

    // The train's panel, which the column places however often it comes from the pool; every panel is as wide.
    Column {
        id: panel
        width: 660
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacing
    }
}
