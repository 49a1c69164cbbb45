import Lumex.Widgets

ToastPrefab { toastKind: "error"; simple: false }
