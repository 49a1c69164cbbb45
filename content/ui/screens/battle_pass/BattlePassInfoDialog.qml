import QtQuick
import Lumex
import Lumex.Widgets

// How the battle pass works.
Item {
    anchors.fill: parent

    Script { type: "BattlePassInfoDialog"; fields: ({ cancel: frame.closeButton, headerText: frame.heading, accept: ok }) }

    DialogFrame {
        id: frame
        cardWidth: 960
        cardHeight: 600

        Label {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: ok.top
            anchors.bottomMargin: Theme.spacing
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/BattlePass/InfoDialog/Info" }) }
        }
        GameButton {
            id: ok
            objectName: "BattlePassInfoOk"
            width: 300
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            Label {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                color: Theme.onColour
                wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/BattlePass/GotIt" }) }
            }
        }
    }
}
