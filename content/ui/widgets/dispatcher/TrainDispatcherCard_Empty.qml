import QtQuick
import Lumex

// A free dispatcher: no train holds it yet; a tap says so.
Item {
    id: root
    width: 380
    height: 500

    Script { type: "TrainDispatcherEmptyWidget"; fields: ({ toastBtn: tap, animator: animator }) }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Show" }, { Name: "Hide" }]
        layers: [{ Name: "Base", Entry: "Idle", States: [{ Name: "Idle", Tag: "" }] }, {
            Name: "ShowHide", Entry: "TrainCard_Hidden",
            States: [{ Name: "TrainCard_Hidden", Tag: "hidden" }, { Name: "Showing", Tag: "shown", Duration: 0.25, Next: "Shown" },
                     { Name: "Shown", Tag: "shown" }, { Name: "Hiding", Tag: "hidden", Duration: 0.2, Next: "TrainCard_Hidden" }],
            Transitions: [{ From: "Any", To: "Showing", Trigger: "Show" }, { From: "Any", To: "Hiding", Trigger: "Hide" }]
        }]
    }
    // A card that goes fades out while it hides, within the hiding's own time, for it is given back to the pool the
    // moment that ends.
    readonly property bool hiding: (animator.layerStates[1] || "") === "Hiding"
    opacity: hiding || (animator.layerStates[1] || "") === "TrainCard_Hidden" ? 0 : 1
    Behavior on opacity { NumberAnimation { duration: root.hiding ? 180 : Theme.motion; easing.type: Easing.OutCubic } }

    // A dashed outline where a card will stand.
    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: Theme.lipHeight
        radius: Theme.radius
        color: "transparent"
        border.width: 4
        border.color: Theme.lip
    }
    Button {
        id: tap
        anchors.fill: parent
        opacity: 0
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
    }
    Column {
        anchors.centerIn: parent
        spacing: Theme.gap
        Icon { key: "Icon_Dispatcher"; width: 110; height: 110; anchors.horizontalCenter: parent.horizontalCenter; grey: true }
        Label {
            width: 300
            horizontalAlignment: Text.AlignHCenter
            color: Theme.muted
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/TrainDispatcher/FreeSlot" }) }
        }
    }
}
